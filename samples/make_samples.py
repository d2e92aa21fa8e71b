#!/usr/bin/env python3
"""Writes the sample replies of samples/README.md into this folder.

Each ZKR sample is built from its 146-byte status block (big-endian fields,
hex-encoded, with the 64-character name set in as plain text); each packet
sample from its 251 bytes; both with the reply images of
tests/support/reply_images.py, which fuzz/make_seeds.py uses too.
Run: python3 samples/make_samples.py
"""
import pathlib
import sys

HERE = pathlib.Path(__file__).resolve().parent
sys.dont_write_bytecode = True  # no __pycache__ left in the source tree
sys.path.insert(0, str(HERE.parent / "tests" / "support"))
from reply_images import PacketImage, ZkrImage  # noqa: E402


def zkr(code, name, levels_a=(100, 100, 100, 100), states_a=0x00, level_b=100,
        level1=100, level2=100, raw_c=(25, 25, 25, 25, 25, 25), alert=0x0000,
        flags=0x0001, printer_state=0x01, detail_bits=0, counter1=1520, counter2=48):
    return (ZkrImage().printer_state(printer_state).status_code(code).status_flags(flags)
            .detail_code(0x10).detail_bits(detail_bits).detail_value1(100).name(name)
            .counter1(counter1).counter2(counter2).alert_bits(alert)
            .levels_a(levels_a).states_a(states_a).levels_b((level_b,)).level1(level1)
            .level2(level2)
            .codes2((0x21, 0x22, 0x23, 0x24))  # elements 0-3; 4 and 5 are other fields
            .codes1((0x11, 0x12, 0x13, 0x14, 0x15, 0x16))
            .sub_status(0x0002).raw_values(raw_c)
            .encode())


def packet(code, name, state=0, levels_a=(100, 100, 100, 100), alert=0x0000, flags=0x0000):
    return (PacketImage().detail_code(0x10).detail_state(state).status_code(code)
            .detail_value1(100).printer_state(0x01).status_flags(flags).name(name)
            .counter1(1520).counter2(48).alert_bits(alert).levels_a(levels_a)
            .level_b(100).level1(100).level2(100)
            .codes2((0x21, 0x22, 0x23, 0x24, 0x25, 0x26))
            .codes1((0x11, 0x12, 0x13, 0x14, 0x15, 0x16))
            .sub_status(0x0002).raw_values((25, 25, 25, 25, 25, 25))
            .encode())


SAMPLES = {
    "ready-full.zkr": zkr(1000, "Office Printer 1"),
    "low-empty.zkr": zkr(1000, "Office Printer 2", levels_a=(8, 0, 55, 0xFF), states_a=0x49,
                         level_b=5, raw_c=(25, 0, 3, 0xFF, 25, 1), alert=0x03A0),
    "paper-jam.zkr": zkr(4028, "Office Printer 3", alert=0x0001, flags=0x0012,
                         printer_state=0x05),
    "code-4236-flags.zkr": zkr(4236, "Office Printer 4", flags=0x6123, detail_bits=0x100),
    "remapped-code.packet": packet(1, "Workgroup Printer"),
    "code-16-state-2.packet": packet(16, "Workgroup Printer", state=2, alert=0x8000),
}


def main():
    for name, data in SAMPLES.items():
        (HERE / name).write_bytes(data)
    # The same ready reply as hex text, for decode --hex.
    text = SAMPLES["ready-full.zkr"].hex().upper()
    lines = [text[i:i + 64] for i in range(0, len(text), 64)]
    (HERE / "ready-full.zkr.hex").write_text("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
