#!/usr/bin/python3
"""The checked DLL's import table as the host guide gives it: the shipped
DLL's imports and the functions the guide lists as what the checked DLL
imports more, read from both images.
Usage: check_checked_imports.py GUIDE SHIPPED_DLL CHECKED_DLL
"""
import pathlib
import re
import sys
import unittest

import pefile

GUIDE = " ".join(pathlib.Path(sys.argv[1]).read_text().split())
SHIPPED, CHECKED = sys.argv[2], sys.argv[3]
# "Its import table is the shipped DLL's with these functions of `X.dll` more,
# ...: `A`, `B` and `C`."
LISTED = re.compile(r"Its import table is the shipped DLL's with these functions of `([\w.]+)` "
                    r"more[^:]*: ((?:`\w+`(?:, | and ))*`\w+`)")


def imports(image):
    """{(library in lower case, function)} of an image's import table."""
    pe = pefile.PE(image)
    return {(entry.dll.decode().lower(), symbol.name.decode())
            for entry in pe.DIRECTORY_ENTRY_IMPORT for symbol in entry.imports if symbol.name}


class CheckedImportsTest(unittest.TestCase):
    def test_the_guide_lists_what_the_checked_dll_imports_beyond_the_shipped_one(self):
        listed = LISTED.search(GUIDE)
        self.assertIsNotNone(listed, "the guide does not list the checked DLL's own imports")
        library = listed.group(1).lower()
        named = {(library, name) for name in re.findall(r"`(\w+)`", listed.group(2))}
        shipped, checked = imports(SHIPPED), imports(CHECKED)
        self.assertLessEqual(shipped, checked, "the checked DLL lacks imports of the shipped one")
        self.assertEqual(checked - shipped, named)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"])
