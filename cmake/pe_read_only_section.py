#!/usr/bin/python3
"""Makes one section of a PE image read-only: clears IMAGE_SCN_MEM_WRITE in
its section header. GNU ld and objcopy give .rsrc fixed characteristics that
include write access; the loader needs none for resources.

Usage: pe_read_only_section.py IMAGE SECTION
"""
import struct
import sys

MEM_WRITE = 0x80000000


def main():
    path, wanted = sys.argv[1], sys.argv[2].encode()
    with open(path, "r+b") as image:
        data = image.read()
        pe = struct.unpack_from("<I", data, 0x3C)[0]
        if data[pe:pe + 4] != b"PE\0\0":
            sys.exit(f"{path}: not a PE image")
        sections, optional_size = struct.unpack_from("<H12xH", data, pe + 6)
        table = pe + 24 + optional_size
        for index in range(sections):
            header = table + 40 * index
            if data[header:header + 8].rstrip(b"\0") == wanted:
                characteristics = struct.unpack_from("<I", data, header + 36)[0]
                image.seek(header + 36)
                image.write(struct.pack("<I", characteristics & ~MEM_WRITE))
                return 0
    sys.exit(f"{path}: no section {wanted.decode()}")


if __name__ == "__main__":
    sys.exit(main())
