#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets: a few valid and nearly valid
replies of each form, each behind three count selectors. Run from anywhere;
writes into corpus/ beside this file."""
import pathlib

HERE = pathlib.Path(__file__).resolve().parent


def zkr_reply(kind=0x51, code=1000, name=b"Seed Printer", lower=False, prefix=b"@ZKR STATUS CODE="):
    block = bytearray(146)
    block[0] = kind
    block[2:4] = code.to_bytes(2, "big")
    block[4] = 0x12
    block[20:84] = name.ljust(64, b" ")
    block[90:92] = (0x0421).to_bytes(2, "big")
    block[92:96] = bytes([10, 20, 30, 40])
    block[96:99] = bytes([50, 60, 70])
    block[100:111] = bytes(range(1, 12))
    block[113] = 0xE4
    block[135:141] = bytes([0, 1, 2, 0xFF, 254, 100])
    hex_text = (lambda b: b.hex().encode()) if lower else (lambda b: b.hex().upper().encode())
    return prefix + hex_text(bytes(block[:20])) + bytes(block[20:84]) + hex_text(bytes(block[84:]))


def packet(code=1000, state=2, flags=0x0000, length=251):
    data = bytearray(length)
    data[0], data[3], data[16] = 0xFF, 0xF7, 0xC2
    data[2], data[17] = 0x21, state
    data[18:20] = code.to_bytes(2, "little")
    data[41:43] = flags.to_bytes(2, "little")
    data[45:109] = b"Seed Packet".ljust(64, b" ")
    data[109:113] = (0x01020304).to_bytes(4, "big")
    data[117:119] = (0x1234).to_bytes(2, "big")
    data[119:128] = bytes([1, 2, 3, 4, 0, 0, 5, 6, 7])
    data[129:141] = bytes(range(0x80, 0x8C))
    data[144] = 0xE4
    data[149:151] = (0x4950).to_bytes(2, "big")
    data[161:167] = bytes([1, 0, 0xFF, 50, 254, 7])
    return bytes(data)


def write(target, name, counts, body):
    (HERE / "corpus" / target / name).write_bytes(bytes(counts) + body)


def main():
    write("zkr", "full", [4, 1, 6], zkr_reply())
    write("zkr", "empty-counts", [0, 0, 0], zkr_reply())
    write("zkr", "lower-case", [4, 50, 6], zkr_reply(lower=True, prefix=b"@zkr status code="))
    write("zkr", "flag-rule", [2, 0, 3], zkr_reply(code=4236))
    write("zkr", "unexpected-kind", [4, 1, 6], zkr_reply(kind=0x71))
    write("zkr", "short", [4, 1, 6], zkr_reply()[:244])
    write("zkr", "counts-too-large", [5, 51, 7], zkr_reply())
    write("packet", "full", [4, 1, 6], packet())
    write("packet", "remap-1", [4, 1, 6], packet(code=1))
    write("packet", "remap-16", [1, 0, 2], packet(code=16, state=2))
    write("packet", "code-16-refused", [4, 1, 6], packet(code=16, state=1))
    write("packet", "flag-rule", [4, 1, 6], packet(code=4236, flags=0x7FFF))
    write("packet", "longer", [0, 0, 0], packet(length=300))
    write("packet", "short", [4, 1, 6], packet(length=250))
    write("api", "create-clone-copy", [4, 1, 6], bytes([0x01, 2, 18, 0x0F, 19, 0xE1,
                                                         0x12, 1, 18, 0x10,
                                                         0x43, 0x14, 0x25, 0x07, 0x17, 0x27, 0x37,
                                                         0x47, 0x57, 0x05, 0x15]))
    write("api", "tables", [0, 0, 0], bytes([0x07, 0, 0xFF, 180, 1, 0x07, 1, 0, 0, 0, 1,
                                             0x07, 2, 0, 0, 0, 0, 5, 0x07, 3, 0, 0, 0, 77,
                                             0x07, 4, 5, 1, 0x07, 5, 1, 2, 3, 4, 5, 6, 7, 8,
                                             0x07, 0, 4, 19, 1, 0x06]))


if __name__ == "__main__":
    main()
