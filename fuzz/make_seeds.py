#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets: a few valid and nearly valid
replies of each form, each behind three count selectors. Run from anywhere;
writes into corpus/ beside this file."""
import pathlib
import sys

HERE = pathlib.Path(__file__).resolve().parent
sys.dont_write_bytecode = True  # no __pycache__ left in the source tree
sys.path.insert(0, str(HERE.parent / "tests" / "support"))
from reply_images import ZKR_PREFIX, PacketImage, ZkrImage  # noqa: E402


def zkr_reply(kind=0x51, code=1000, name=b"Seed Printer", lower=False, prefix=ZKR_PREFIX):
    image = (ZkrImage().kind(kind).status_code(code).status_flags(0x0512).name(name)
             .alert_bits(0x0421).levels_a((40, 30, 20, 10)).levels_b((50,)).level1(60).level2(70)
             .codes2((1, 2, 3, 4)).codes1((6, 7, 8, 9, 10, 11)).states_a(0xE4)
             .raw_values((0, 1, 2, 0xFF, 254, 100)))
    return image.encode(prefix, lower=lower)


def packet(code=1000, state=2, flags=0x0000, length=251):
    image = (PacketImage().detail_code(0x21).detail_state(state).status_code(code)
             .status_flags(flags).name("Seed Packet").counter1(0x01020304).alert_bits(0x1234)
             .levels_a((4, 3, 2, 1)).level_b(5).level1(6).level2(7)
             .codes2(range(0x80, 0x86)).codes1(range(0x86, 0x8C)).states_a(0xE4)
             .sub_status(0x4950).raw_values((1, 0, 0xFF, 50, 254, 7)))
    return image.encode(length)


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
