#!/usr/bin/env python3
"""Writes the sample replies of samples/README.md into this folder.

Each ZKR sample is built from its 146-byte status block (big-endian fields,
hex-encoded, with the 64-character name set in as plain text); each packet
sample from its 251 bytes. Run: python3 samples/make_samples.py
"""
import pathlib

HERE = pathlib.Path(__file__).resolve().parent


def zkr(code, name, levels_a=(100, 100, 100, 100), states_a=0x00, level_b=100,
        level1=100, level2=100, raw_c=(25, 25, 25, 25, 25, 25), alert=0x0000,
        flags=0x0001, printer_state=0x01, detail_bits=0, counter1=1520, counter2=48):
    block = bytearray(146)
    block[0] = 0x51
    block[1] = printer_state
    block[2:4] = code.to_bytes(2, "big")
    block[4] = flags & 0xFF
    block[104] = flags >> 8
    block[5] = 0x10
    block[10:14] = detail_bits.to_bytes(4, "big")
    block[14:16] = (100).to_bytes(2, "big")
    block[20:84] = name.encode().ljust(64, b" ")
    block[85:87] = counter1.to_bytes(2, "big")
    block[88:90] = counter2.to_bytes(2, "big")
    block[90:92] = alert.to_bytes(2, "big")
    block[92:96] = bytes(reversed(levels_a))  # element 0 is the last byte
    block[96] = level_b
    block[97], block[98] = level1, level2
    block[100:104] = bytes([0x21, 0x22, 0x23, 0x24])  # code2 of elements 0-3
    block[105:111] = bytes([0x11, 0x12, 0x13, 0x14, 0x15, 0x16])  # code1
    block[113] = states_a
    block[127:129] = (0x0002).to_bytes(2, "big")
    block[135:141] = bytes(raw_c)
    return (b"@ZKR STATUS CODE=" + block[:20].hex().upper().encode() + bytes(block[20:84])
            + block[84:].hex().upper().encode())


def packet(code, name, state=0, levels_a=(100, 100, 100, 100), alert=0x0000, flags=0x0000):
    data = bytearray(251)
    data[0], data[3], data[16] = 0xFF, 0xF7, 0xC2
    data[2], data[17] = 0x10, state
    data[18:20] = code.to_bytes(2, "little")
    data[20:22] = (100).to_bytes(2, "little")
    data[38] = 0x01
    data[41:43] = flags.to_bytes(2, "little")
    data[45:109] = name.encode().ljust(64, b" ")
    data[109:113] = (1520).to_bytes(4, "big")
    data[113:117] = (48).to_bytes(4, "big")
    data[117:119] = alert.to_bytes(2, "big")
    data[119:123] = bytes(reversed(levels_a))
    data[125:128] = bytes([100, 100, 100])
    data[129:135] = bytes([0x21, 0x22, 0x23, 0x24, 0x25, 0x26])
    data[135:141] = bytes([0x11, 0x12, 0x13, 0x14, 0x15, 0x16])
    data[149:151] = (0x0002).to_bytes(2, "big")
    data[161:167] = bytes([25, 25, 25, 25, 25, 25])
    return bytes(data)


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
