#!/usr/bin/python3
"""check_docs.py finds each kind of drift it is there for, in copies of the
real documents changed in one place, and nothing in the documents as they are.

    check_docs_test.py FACTS_PROGRAM [STATUSDUMP]

Without STATUSDUMP (where the tool is not built) the help texts go unchecked.
"""
import json
import pathlib
import sys
import unittest

sys.dont_write_bytecode = True  # no __pycache__ left in the source tree
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import check_docs  # noqa: E402

FACTS = None  # read from the program named on the command line
STATUSDUMP = None  # the tool whose help texts the guide shows, when built
GUIDE = check_docs.GUIDE_PATH.read_text()
README = (check_docs.ROOT / "README.md").read_text()
PRESETS = json.loads((check_docs.ROOT / "CMakePresets.json").read_text())
HEADER = check_docs.HEADER.read_text()


class GuideTest(unittest.TestCase):
    def test_the_guide_as_it_is_agrees(self):
        self.assertEqual(check_docs.guide_differences(GUIDE, FACTS), [])

    def test_each_drift_is_found(self):
        cases = {
            "version string": ('`"3.2.0.0"` (Explorer', '`"3.2.1.0"` (Explorer', "3.2.1.0"),
            "file version": ("`PRODUCTVERSION` 3,2,0,0", "`PRODUCTVERSION` 3,1,0,0", "3,1,0,0"),
            "ordinal": ("| 9 | `GetIDValue` | 8 |", "| 13 | `GetIDValue` | 8 |", "export table"),
            "argument bytes": ("| 4 | `DeleteStatusInfo` | 4 |", "| 4 | `DeleteStatusInfo` | 8 |",
                               "export table"),
            "missing export": ("| 12 | `CopyConsumeData` | 8 |\n", "", "export table"),
            "ordinal range": ("fixed ordinals 2 to 12", "fixed ordinals 1 to 12", "ordinals 1 to 12"),
            "reworded meaning": ("GetIDString was given a null buffer", "null buffer",
                                 "result table"),
            "result value": ("| `ERR_BAD_SIZE` | -112 |", "| `ERR_BAD_SIZE` | -111 |",
                             "result table"),
            "line ID": ("| `in-use` |", "| `busy` |", "table of line IDs"),
            "line ID's meaning": ("a record is released a second time |",
                                  "a record is released again |", "table of line IDs"),
            "example line's ID": ("prnstat: [released-twice] DeleteStatusInfo",
                                  "prnstat: [freed-twice] DeleteStatusInfo", "freed-twice"),
        }
        for what, (old, new, named) in cases.items():
            with self.subTest(what):
                self.assertIn(old, GUIDE)
                found = check_docs.guide_differences(GUIDE.replace(old, new, 1), FACTS)
                self.assertTrue(any(named in line for line in found), found)


class RecordSectionTest(unittest.TestCase):
    def test_every_record_field_is_named(self):
        self.assertEqual(check_docs.record_differences(GUIDE, HEADER), [])

    def test_a_new_field_left_out_of_the_guide_is_found(self):
        header = HEADER.replace("  uint32_t conditionMask;\n",
                                "  uint32_t conditionMask;\n  uint16_t tonerHours;\n", 1)
        self.assertNotEqual(header, HEADER)
        self.assertEqual(check_docs.record_differences(GUIDE, header),
                         ["the guide's section 4 does not name StatusInfo.tonerHours"])


class ReadmeTest(unittest.TestCase):
    def test_the_readme_as_it_is_agrees(self):
        self.assertEqual(check_docs.readme_differences(README, PRESETS), [])

    def test_a_preset_left_out_or_unknown_is_found(self):
        row = "| `linux64-tsan` | the same with ThreadSanitizer |\n"
        self.assertIn(row, README)
        found = check_docs.readme_differences(README.replace(row, ""), PRESETS)
        self.assertEqual(found, ["the README's preset table leaves out linux64-tsan"])
        found = check_docs.readme_differences(README.replace(row, row.replace("tsan", "msan")),
                                              PRESETS)
        self.assertIn("the README's preset table lists linux64-msan, which CMakePresets.json "
                      "has not", found)


@unittest.skipIf(len(sys.argv) < 3, "statusdump is not built here")
class HelpTextTest(unittest.TestCase):
    def test_the_guide_shows_each_help_as_the_tool_prints_it(self):
        self.assertEqual(check_docs.help_differences(GUIDE, STATUSDUMP), [])

    def test_a_changed_or_missing_help_text_is_found(self):
        shown = dict(check_docs.HELP_BLOCK.findall(GUIDE))
        decode = shown["decode --help"]
        line = next(line for line in decode.splitlines() if "--json" in line)
        changed = GUIDE.replace(line, line.replace("--json", "--yaml"), 1)
        self.assertEqual(check_docs.help_differences(changed, STATUSDUMP),
                         ["the guide's `statusdump.exe decode --help` differs from what the tool "
                          "prints"])
        block = f"```text\n> statusdump.exe tables --help\n{shown['tables --help']}```\n"
        self.assertIn(block, GUIDE)
        self.assertEqual(check_docs.help_differences(GUIDE.replace(block, ""), STATUSDUMP),
                         ["the guide shows no `statusdump.exe tables --help`"])
        # Written anew, the changed guide is the guide as it is.
        self.assertEqual(check_docs.with_help_written(changed, STATUSDUMP), GUIDE)


@unittest.skipIf(len(sys.argv) < 3, "statusdump is not built here")
class DecodeSampleTest(unittest.TestCase):
    def test_the_guide_shows_decode_text_as_the_tool_prints_it(self):
        self.assertEqual(check_docs.decode_sample_differences(GUIDE, STATUSDUMP), [])

    def test_a_changed_missing_or_moved_line_is_found(self):
        line = '        group2-member1  [error]\n'
        self.assertIn(line, GUIDE)
        changed = GUIDE.replace(line, line.replace("member1", "member2"), 1)
        self.assertEqual(check_docs.decode_sample_differences(changed, STATUSDUMP),
                         ["the guide's decode sample shows 'group2-member2  [error]', which the "
                          "tool does not print there"])
        # The name before the arrays, as the tool prints them; not after.
        name = '      name   "Office Printer 3"\n      ...\n'
        moved = GUIDE.replace(name, "      ...\n", 1).replace(line, line + name, 1)
        self.assertEqual(check_docs.decode_sample_differences(moved, STATUSDUMP),
                         ["the guide's decode sample shows 'name   \"Office Printer 3\"', which "
                          "the tool does not print there"])
        self.assertEqual(check_docs.decode_sample_differences(
            GUIDE.replace("    samples/paper-jam.zkr: zkr", "    paper-jam.zkr: zkr", 1),
            STATUSDUMP), ["the guide shows no sample of decode's text"])


if __name__ == "__main__":
    FACTS = check_docs.read_facts(sys.argv.pop(1))
    STATUSDUMP = sys.argv.pop(1) if len(sys.argv) > 1 else None
    unittest.main()
