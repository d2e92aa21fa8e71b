#!/usr/bin/python3
"""Checks that a 32-bit x86 build of the module keeps vector registers on the
stack only in a function that realigns it.

The 32-bit module is compiled without SSE2; only its SSE2 functions
(DecodeHexRunSse2, which realigns the stack, CopyNameTextSse2 and
ZeroBlockSse2, which keep their vectors in registers) and the helpers inside
them are compiled for it. Vector registers kept on the stack
need 16-byte-aligned slots, which only the entry's own realignment provides
(a 32-bit Windows caller keeps the stack 4-byte aligned). So every function
of the image that moves a vector register to or from the stack must realign
the stack itself (`and $0xfffffff0,%esp` before it does): a helper left out
of line with spills of its own, or any other function doing so, fails here.
A build whose entry keeps everything in registers needs no realignment.
A Windows module's functions are named by the PDB beside it.
Usage: check_sse2_entry.py MODULE OBJDUMP
"""
import pathlib
import re
import subprocess
import sys
import unittest

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "interface"))
import pdb_symbols  # noqa: E402

MODULE = sys.argv[1] if len(sys.argv) > 1 else "libprnstat.so"
OBJDUMP = sys.argv[2] if len(sys.argv) > 2 else "objdump"
ENTRY = "DecodeHexRunSse2"
REALIGN = re.compile(r"\band\s+\$0xfffffff0,%esp\b")
# An instruction with a vector register and a stack operand.
VECTOR_ON_STACK = re.compile(r"^.*%xmm.*\(%e[sb]p\).*$|^.*\(%e[sb]p\).*%xmm.*$", re.M)


def functions_using_vector_registers():
    """{name: listing} for each symbol of the module's code whose listing
    names an %xmm register."""
    if MODULE.endswith(".dll"):
        named = ((name, body) for name, (_, _, body)
                 in pdb_symbols.disassembled_functions(MODULE, OBJDUMP).items())
    else:
        listing = subprocess.run([OBJDUMP, "-d", "-C", "--no-show-raw-insn", MODULE], check=True,
                                 capture_output=True, text=True).stdout
        parts = re.split(r"^[0-9a-f]+ <(.*)>:$", listing, flags=re.M)
        named = zip(parts[1::2], parts[2::2])
    return {name: body for name, body in named if "%xmm" in body}


class Sse2EntryTest(unittest.TestCase):
    def test_vector_registers_meet_the_stack_only_where_it_was_realigned(self):
        functions = functions_using_vector_registers()
        self.assertTrue(any(ENTRY in name for name in functions), f"no {ENTRY} with SSE2 code")
        for name, body in functions.items():
            on_stack = VECTOR_ON_STACK.search(body)
            if on_stack:
                self.assertRegex(body[:on_stack.start()], REALIGN,
                                 f"{name} keeps vector registers on a stack it did not realign: "
                                 f"{on_stack.group(0).strip()}")


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"])
