#!/usr/bin/python3
"""The checked DLL's image beside the shipped DLL's: its import table as the
host guide gives it (the shipped DLL's imports and the functions the guide
lists as what the checked DLL imports more), and thread-local data no larger
than the shipped DLL's, since Windows before Vista sets up no implicit
thread-local storage for a DLL loaded with LoadLibrary.
Usage: check_checked_image.py GUIDE SHIPPED_DLL CHECKED_DLL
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


def tls_data_size(image):
    """Bytes of the image's implicit thread-local data (0 without a TLS
    directory)."""
    pe = pefile.PE(image)
    if not hasattr(pe, "DIRECTORY_ENTRY_TLS"):
        return 0
    tls = pe.DIRECTORY_ENTRY_TLS.struct
    return tls.EndAddressOfRawData - tls.StartAddressOfRawData + tls.SizeOfZeroFill


class CheckedImageTest(unittest.TestCase):
    def test_the_guide_lists_what_the_checked_dll_imports_beyond_the_shipped_one(self):
        listed = LISTED.search(GUIDE)
        self.assertIsNotNone(listed, "the guide does not list the checked DLL's own imports")
        library = listed.group(1).lower()
        named = {(library, name) for name in re.findall(r"`(\w+)`", listed.group(2))}
        shipped, checked = imports(SHIPPED), imports(CHECKED)
        self.assertLessEqual(shipped, checked, "the checked DLL lacks imports of the shipped one")
        self.assertEqual(checked - shipped, named)

    def test_keeps_no_thread_local_data_beyond_the_shipped_dll(self):
        self.assertLessEqual(tls_data_size(CHECKED), tls_data_size(SHIPPED))


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"])
