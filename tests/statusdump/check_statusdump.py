#!/usr/bin/python3
"""statusdump from the command line: golden JSON for every sample reply, the
exit codes and messages for bad input, and tables --json.

Usage: check_statusdump.py [RUNNER] STATUSDUMP [--update]   (run from the project root)
RUNNER, when given, runs the program (scripts/wine-run.sh for statusdump.exe).
--update rewrites the golden files from the current output.
"""
import json
import pathlib
import subprocess
import sys
import tempfile
import unittest

UPDATE = "--update" in sys.argv
COMMAND = [argument for argument in sys.argv[1:] if argument != "--update"]
ROOT = pathlib.Path.cwd()
SAMPLES = sorted(p for p in (ROOT / "samples").iterdir()
                 if p.suffix in (".zkr", ".packet", ".hex"))
GOLDEN = ROOT / "tests" / "statusdump" / "golden"


def run(*args, stdin=None):
    return subprocess.run([*COMMAND, *args], input=stdin, capture_output=True, timeout=60)


class GoldenTest(unittest.TestCase):
    def test_every_sample_matches_its_golden_document(self):
        self.assertTrue(SAMPLES, "no samples found")
        for sample in SAMPLES:
            with self.subTest(sample=sample.name):
                args = ["decode", "--json"] + (["--hex"] if sample.suffix == ".hex" else [])
                result = run(*args, str(sample.relative_to(ROOT)))
                self.assertEqual(result.returncode, 0, result.stderr)
                document = json.loads(result.stdout)
                golden = GOLDEN / (sample.name + ".json")
                if UPDATE:
                    golden.write_text(json.dumps(document, indent=2) + "\n")
                self.assertEqual(document, json.loads(golden.read_text()))

    def test_human_output_names_fields_and_conditions(self):
        result = run("decode", "samples/paper-jam.zkr")
        self.assertEqual(result.returncode, 0)
        text = result.stdout.decode()
        for expected in ("statusCode 4028", "alertBits 0x0001", '"Office Printer 3"',
                         "group2-member1  [error]", "[##########] level 100"):
            self.assertIn(expected, text)

    def test_standard_input(self):
        data = (ROOT / "samples" / "remapped-code.packet").read_bytes()
        result = run("decode", "--json", "-", stdin=data)
        self.assertEqual(result.returncode, 0)
        self.assertEqual(json.loads(result.stdout)["files"][0]["record"]["statusCode"], 1012)


class BadInputTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.addCleanup(self.folder.cleanup)

    def file(self, name, data):
        path = pathlib.Path(self.folder.name) / name
        path.write_bytes(data)
        return str(path)

    def check(self, args, code, message, stdin=None):
        result = run(*args, stdin=stdin)
        self.assertEqual(result.returncode, code, result.stderr)
        self.assertIn(message, result.stderr.decode())
        return result

    def test_missing_file_is_a_usage_error_and_the_others_still_decode(self):
        result = self.check(["decode", "--json", "no-such-file", "samples/ready-full.zkr"], 2,
                            "no-such-file: cannot read the file")
        files = json.loads(result.stdout)["files"]
        self.assertEqual([f["file"] for f in files], ["samples/ready-full.zkr"])

    def test_unknown_option(self):
        self.check(["decode", "--colour", "samples/ready-full.zkr"], 2, "--colour")

    def test_bad_counts(self):
        for counts in ("4,1", "4,x,6", "-1,0,0", "4,1,6,7", "4294967296,0,0", "4;1;6"):
            with self.subTest(counts=counts):
                self.check(["decode", "--counts", counts, "samples/ready-full.zkr"], 2, "--counts")

    def test_bad_form(self):
        for form in ("zk", "ZKR", "0", "1"):
            with self.subTest(form=form):
                self.check(["decode", "--form", form, "samples/ready-full.zkr"], 2, "--form")

    def test_empty_file(self):
        self.check(["decode", self.file("empty", b"")], 1, "empty reply")

    def test_empty_file_of_a_forced_form(self):
        self.check(["decode", "--form", "zkr", self.file("empty", b"")], 1, "ERR_BAD_SIZE (-112)")

    def test_too_short(self):
        data = (ROOT / "samples" / "ready-full.zkr").read_bytes()[:200]
        result = self.check(["decode", "--json", self.file("short", data)], 1,
                            "ERR_BAD_SIZE (-112): a reply too short for its form")
        entry = json.loads(result.stdout)["files"][0]
        self.assertEqual(entry["result"], {"code": -112, "name": "ERR_BAD_SIZE"})
        self.assertNotIn("record", entry)

    def test_wrong_form(self):
        self.check(["decode", self.file("text", b"hello printer")], 1, "unknown form")
        self.check(["decode", "--form", "packet", "samples/ready-full.zkr"], 1, "ERR_BAD_SIZE")

    def test_invalid_hex_text(self):
        self.check(["decode", "--hex", self.file("bad.hex", b"40 5A 4B xy")], 1, "invalid hex text")
        self.check(["decode", "--hex", self.file("odd.hex", b"40 5")], 1, "odd number of digits")

    def test_counts_beyond_the_reply(self):
        self.check(["decode", "--counts", "5,1,6", "samples/ready-full.zkr"], 1,
                   "ERR_BAD_PARAM (-113)")


class TablesTest(unittest.TestCase):
    def test_tables_json(self):
        result = run("tables", "--json")
        self.assertEqual(result.returncode, 0)
        tables = json.loads(result.stdout)
        self.assertIn({"id": 1, "value": 6010}, tables["idValues"])
        self.assertEqual(tables["defaultPaperSzResourceID"], 1522)
        self.assertEqual(len(tables["paperSizes"]), 35)
        self.assertEqual([t["tableId"] for t in tables["dependencyTables"]], list(range(1, 10)))
        self.assertEqual(tables["dependencyTables"][3]["rows"][0]["lowCode"], 1000)
        self.assertEqual(tables["versions"][0], {"versionType": 1, "text": "3.00"})

    def test_tables_human(self):
        result = run("tables")
        self.assertEqual(result.returncode, 0)
        self.assertIn("Dependency table 4: 49 rows of 68 bytes", result.stdout.decode())


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"])
