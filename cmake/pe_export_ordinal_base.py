#!/usr/bin/python3
"""Sets a PE image's export ordinal base to its lowest ordinal. lld writes
ordinal base 0 and leaves the address slots below the lowest ordinal empty;
a .def whose ordinals start at 2 asks for base 2 and no slot for 0 or 1.
Moves the start of the address table up past the empty slots and lowers
each name's ordinal index to match; the exports keep their ordinals.

Usage: pe_export_ordinal_base.py IMAGE
"""
import struct
import sys


def main():
    path = sys.argv[1]
    with open(path, "r+b") as image:
        data = bytearray(image.read())
        pe = struct.unpack_from("<I", data, 0x3C)[0]
        if data[pe:pe + 4] != b"PE\0\0":
            sys.exit(f"{path}: not a PE image")
        sections, optional_size = struct.unpack_from("<H12xH", data, pe + 6)
        optional = pe + 24
        export_rva = struct.unpack_from("<I", data, optional + 96)[0]  # data directory 0
        table = optional + optional_size
        headers = [struct.unpack_from("<8xIIII", data, table + 40 * i) for i in range(sections)]

        def offset(rva):
            for size, address, raw_size, raw in headers:
                if address <= rva < address + max(size, raw_size):
                    return raw + rva - address
            sys.exit(f"{path}: address {rva:#x} is in no section")

        directory = offset(export_rva)
        base, functions, names, addresses, _, ordinals = struct.unpack_from("<6I", data,
                                                                            directory + 16)
        slots = struct.unpack_from(f"<{functions}I", data, offset(addresses))
        empty = next((i for i, slot in enumerate(slots) if slot != 0), functions)
        if empty == 0:
            return 0
        struct.pack_into("<II", data, directory + 16, base + empty, functions - empty)
        struct.pack_into("<I", data, directory + 28, addresses + 4 * empty)
        index = offset(ordinals)
        for i in range(names):
            ordinal = struct.unpack_from("<H", data, index + 2 * i)[0]
            struct.pack_into("<H", data, index + 2 * i, ordinal - empty)
        image.seek(0)
        image.write(data)
    return 0


if __name__ == "__main__":
    sys.exit(main())
