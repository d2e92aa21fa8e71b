#!/usr/bin/python3
"""Checks that a 32-bit x86 build of the module reaches SSE2 code only
through the entry that realigns the stack.

The 32-bit module is compiled without SSE2; only DecodeHexRunSse2 and the
helpers inside it are compiled for it, and the helpers spill vector
registers to 16-byte-aligned stack slots, which only the entry's own
realignment provides (a 32-bit Windows caller keeps the stack 4-byte
aligned). So every function of the image that touches a vector register
must realign the stack itself (`and $0xfffffff0,%esp` before its body):
a helper left out of line, or any other function using SSE2, fails here.
Usage: check_sse2_entry.py MODULE OBJDUMP
"""
import re
import subprocess
import sys
import unittest

MODULE = sys.argv[1] if len(sys.argv) > 1 else "libprnstat.so"
OBJDUMP = sys.argv[2] if len(sys.argv) > 2 else "objdump"
ENTRY = "DecodeHexRunSse2"
REALIGN = re.compile(r"\band\s+\$0xfffffff0,%esp\b")


def functions_using_vector_registers():
    """{name: listing} for each symbol of the module's code whose listing
    names an %xmm register."""
    listing = subprocess.run([OBJDUMP, "-d", "-C", "--no-show-raw-insn", MODULE], check=True,
                             capture_output=True, text=True).stdout
    parts = re.split(r"^[0-9a-f]+ <(.*)>:$", listing, flags=re.M)
    named = zip(parts[1::2], parts[2::2])
    return {name: body for name, body in named if "%xmm" in body}


class Sse2EntryTest(unittest.TestCase):
    def test_only_realigning_functions_use_vector_registers(self):
        functions = functions_using_vector_registers()
        self.assertTrue(any(ENTRY in name for name in functions), f"no {ENTRY} with SSE2 code")
        for name, body in functions.items():
            first = body.split("%xmm", 1)[0]
            self.assertRegex(first, REALIGN, f"{name} uses vector registers on a stack it did "
                                             "not realign")


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"])
