#!/usr/bin/python3
"""Every structure of the host header has its layout checks, one line a
field: a PRNSTAT_CHECK_SIZE line and a PRNSTAT_CHECK_FIELD line for each of
its fields, in declaration order. A field added without its line would go
unchecked by every host that compiles the header.

    check_layout_lines.py [HEADER]
"""
import pathlib
import re
import sys
import unittest

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "docs"))
from check_docs import HEADER, struct_fields  # noqa: E402


def missing_checks(header):
    """Sentences naming each structure or field without its check line."""
    checks = re.sub(r"/\*.*?\*/", "", header, flags=re.DOTALL)
    found = []
    for structure, fields in struct_fields(header).items():
        if not re.search(rf"^PRNSTAT_CHECK_SIZE\({structure}, \d+\);", checks, re.MULTILINE):
            found.append(f"{structure} has no PRNSTAT_CHECK_SIZE line")
        checked = re.findall(rf"^PRNSTAT_CHECK_FIELD\({structure}, (\w+), ", checks, re.MULTILINE)
        if checked != fields:
            found.append(f"{structure}: fields {fields}, checked {checked}")
    return found


class LayoutLinesTest(unittest.TestCase):
    def test_every_field_of_the_header_is_checked(self):
        self.assertEqual(missing_checks(HEADER.read_text()), [])

    def test_a_field_without_its_line_is_found(self):
        header = HEADER.read_text().replace("  uint8_t level2;\n",
                                            "  uint8_t level2;\n  uint8_t level3;\n", 1)
        self.assertEqual(len(missing_checks(header)), 1)
        self.assertIn("StatusInfo: fields", missing_checks(header)[0])


if __name__ == "__main__":
    unittest.main()
