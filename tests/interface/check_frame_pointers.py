#!/usr/bin/python3
"""Checks that every function the build compiled into each Windows image
keeps ebp as its frame pointer: it starts with push %ebp; mov %esp,%ebp
(either encoding of the move). A crash handler's StackWalk64 then follows
the chain of saved ebp values from a fault inside the image out to its
callers, with or without the PDB (windows_stack_walk_test.cpp walks one).

The functions are those the PDB beside each image describes: the code this
build compiled, the SSE2 hex decoder and leaf functions among them. The
image's remaining code is the C runtime's start-up code, its import thunks
and libgcc's helpers, linked in from the toolchain's own archives.
Usage: check_frame_pointers.py IMAGE...
"""
import pathlib
import sys
import unittest

import pefile

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
import pdb_symbols  # noqa: E402

IMAGES = [pathlib.Path(image) for image in sys.argv[1:]]
# push %ebp, then mov %esp,%ebp as 89 /r or as 8B /r.
FRAME_SETUPS = (bytes([0x55, 0x89, 0xE5]), bytes([0x55, 0x8B, 0xEC]))


def functions_without_frame(image):
    """The names of the functions of IMAGE (from the PDB beside it) that do
    not begin by setting up their frame, and how many functions it has."""
    pe = pefile.PE(str(image))
    base = pe.OPTIONAL_HEADER.ImageBase
    found = pdb_symbols.procedures(image.with_suffix(".pdb"), pe)
    frameless = [name for name, start, _ in found
                 if pe.get_data(start - base, 3) not in FRAME_SETUPS]
    return frameless, len(found)


class FramePointerTest(unittest.TestCase):
    def test_every_function_sets_up_its_frame(self):
        self.assertTrue(IMAGES, "no image given")
        for image in IMAGES:
            with self.subTest(image=str(image)):
                frameless, count = functions_without_frame(image)
                self.assertGreater(count, 0, "the PDB describes no function")
                if frameless:
                    self.fail(f"{len(frameless)} of {count} functions do not keep ebp as their "
                              f"frame pointer, among them {', '.join(frameless[:10])}")


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"])
