#!/usr/bin/python3
"""statusdump from the command line: golden JSON for every sample reply, the
exit codes and messages for bad input, tables --json, explain (golden JSON for
every sample and for broken replies, golden text for two, a golden page) and
--version. check_page_in_browser.py runs the pages.

Usage: check_statusdump.py [RUNNER] STATUSDUMP [--update]   (run from the project root)
RUNNER, when given, runs the program (scripts/wine-run.sh for statusdump.exe).
--update rewrites the golden files from the current output.
"""
import functools
import json
import pathlib
import re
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
EXPLAINED = GOLDEN / "explain"
WINDOWS = COMMAND[-1].lower().endswith(".exe")


@functools.lru_cache(maxsize=None)
def run(*args, stdin=None):
    """One run of the program; the same run asked again is not repeated (a
    start under Wine takes seconds, and a minute or more where it starts its
    server anew)."""
    return subprocess.run([*COMMAND, *args], input=stdin, capture_output=True, timeout=300)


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

    def test_unknown_form_is_a_usage_error(self):
        self.check(["decode", "--form", "foo", "samples/ready-full.zkr"], 2, "--form")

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


def sample(name):
    return (ROOT / "samples" / name).read_bytes()


def changed(name, offset, value):
    data = bytearray(sample(name))
    data[offset] = value
    return bytes(data)


def text(output):
    """Standard output as text, Windows line ends made Unix ones."""
    return output.decode().replace("\r\n", "\n")


def check_golden(test, golden, actual, parse):
    """Compares `actual` with the golden file; --update rewrites it first."""
    if UPDATE:
        golden.parent.mkdir(parents=True, exist_ok=True)
        golden.write_text(actual)
    test.assertEqual(parse(actual), parse(golden.read_text()))


# Replies the module refuses, given on standard input (broken_replies.json
# says how each is made): the result and the failure facts explain must give.
REFUSED = {
    "first-run-not-hex.zkr": ("ERR_BAD_REPLY",
                              {"check": "hex digit", "offset": 25, "hexRun": 1, "pair": 4}),
    "second-run-not-hex.zkr": ("ERR_BAD_REPLY",
                               {"check": "hex digit", "offset": 130, "hexRun": 2, "pair": 4}),
    "wrong-prefix.zkr": ("ERR_BAD_REPLY", {"check": "prefix", "offset": 1}),
    "not-a-status-reply.zkr": ("ERR_UNEXPECTED_REPLY", {"offset": 18, "hexRun": 1, "pair": 0}),
    "too-short.zkr": ("ERR_BAD_SIZE", {"check": "length", "length": 200, "neededLength": 245}),
    "bad-signature.packet": ("ERR_BAD_REPLY", {"check": "signature", "offset": 16}),
    "code-16-without-state-2.packet": ("ERR_FAILED",
                                       {"check": "value of detail.state", "offset": 17}),
}


def broken_replies():
    """Golden name, bytes, extra arguments, result and failure facts of each
    reply of broken_replies.json."""
    rows = json.loads((ROOT / "tests" / "statusdump" / "broken_replies.json").read_text())
    broken = []
    for row in rows["replies"]:
        data = sample(row["sample"])
        data = data[:row["length"]] if "length" in row else changed(row["sample"], row["offset"],
                                                                     row["value"])
        args = ["--form", row["form"]] if "form" in row else []
        broken.append((row["name"], data, args, *REFUSED[row["name"]]))
    return broken


BROKEN = broken_replies()

# Where sample bytes land: sample, reply offset, role, field, value, one
# field it also affects (or None).
LANDINGS = [
    ("ready-full.zkr", 0, "prefix", None, None, None),
    ("ready-full.zkr", 21, "header field", "statusCode", 1000, "conditionMask"),
    ("ready-full.zkr", 60, "name text", "name", "Office Printer 1", None),
    ("ready-full.zkr", 137, "item level", "itemsA[3].level", 100, "itemsA[3].valid"),
    ("paper-jam.zkr", 25, "header field", "statusFlags", 0x12, "detail.state"),
    ("low-empty.zkr", 226, "item element", "itemsC[1].value", 0, "itemsC[1].valid"),
    ("remapped-code.packet", 18, "header field", "statusCode", 1012, "detail.mark"),
    ("code-16-state-2.packet", 16, "signature", None, None, None),
    ("code-16-state-2.packet", 200, "not used by the record", None, None, None),
]


class ExplainTest(unittest.TestCase):
    def explain(self, *args, stdin=None):
        return run("explain", *args, stdin=stdin)

    def test_every_sample_matches_its_golden_explanation(self):
        for path in SAMPLES:
            with self.subTest(sample=path.name):
                args = ["--json"] + (["--hex"] if path.suffix == ".hex" else [])
                result = self.explain(*args, str(path.relative_to(ROOT)))
                self.assertEqual(result.returncode, 0, result.stderr)
                check_golden(self, EXPLAINED / (path.name + ".json"), text(result.stdout),
                             json.loads)

    def test_broken_replies_match_their_golden_explanations(self):
        self.assertEqual(sorted(name for name, *_ in BROKEN), sorted(REFUSED))
        self.assertEqual(sorted(p.name for p in (EXPLAINED / "broken").iterdir()),
                         sorted(name + ".json" for name in REFUSED))
        for name, data, args, result_name, facts in BROKEN:
            with self.subTest(reply=name):
                result = self.explain("--json", *args, "-", stdin=data)
                self.assertEqual(result.returncode, 1, result.stderr)
                self.assertIn(result_name, result.stderr.decode())
                document = json.loads(result.stdout)
                self.assertEqual(document["result"]["name"], result_name)
                self.assertNotIn("runs", document)
                for key, value in facts.items():
                    self.assertEqual(document["failure"].get(key), value, key)
                check_golden(self, EXPLAINED / "broken" / (name + ".json"), text(result.stdout),
                             json.loads)

    def test_human_output_matches_its_golden_text(self):
        for name, args, stdin in (("paper-jam.zkr", ["samples/paper-jam.zkr"], None),
                                  ("first-run-not-hex.zkr", ["-"], BROKEN[0][1])):
            with self.subTest(reply=name):
                result = self.explain(*args, stdin=stdin)
                check_golden(self, EXPLAINED / (name + ".txt"), text(result.stdout), str)

    def test_page_matches_its_golden_page(self):
        result = self.explain("--html", "samples/paper-jam.zkr")
        self.assertEqual(result.returncode, 0, result.stderr)
        check_golden(self, EXPLAINED / "paper-jam.zkr.html", text(result.stdout), str)

    def test_page_of_several_replies_one_refused(self):
        result = self.explain("--html", "samples/ready-full.zkr", "-", "samples/low-empty.zkr",
                              stdin=BROKEN[0][1])
        self.assertEqual(result.returncode, 1, result.stderr)
        self.assertIn("-: ERR_BAD_REPLY", result.stderr.decode())
        page = text(result.stdout)
        self.assertEqual(page.count('<section class="reply"'), 3)
        self.assertEqual(page.count(" data-failing="), 1)
        self.assertIn('data-offset="25" role="option" data-failing="hex digit"', page)

    def test_runs_cover_the_reply_in_order(self):
        for path in SAMPLES:
            with self.subTest(sample=path.name):
                args = ["--json"] + (["--hex"] if path.suffix == ".hex" else [])
                document = json.loads(self.explain(*args, str(path.relative_to(ROOT))).stdout)
                ends = [(r["first"], r["last"]) for r in document["runs"]]
                self.assertEqual(ends[0][0], 0)
                self.assertEqual(ends[-1][1], document["length"] - 1)
                for (_, last), (first, _) in zip(ends, ends[1:]):
                    self.assertEqual(first, last + 1)

    def test_bytes_land_where_the_record_shows_them(self):
        for name, offset, role, field, value, also in LANDINGS:
            with self.subTest(sample=name, offset=offset):
                document = json.loads(self.explain("--json", "samples/" + name).stdout)
                found = [r for r in document["runs"] if r["first"] <= offset <= r["last"]]
                self.assertEqual(len(found), 1)
                self.assertEqual(found[0]["role"], role)
                fields = {f["field"]: f["value"] for f in found[0].get("fields", [])}
                if field is not None:
                    self.assertEqual(fields.get(field), value, found[0])
                if also is not None:
                    self.assertIn(also, found[0].get("alsoAffects", []))

    def test_counts_beyond_the_form(self):
        result = self.explain("--json", "--counts", "5,1,6", "samples/ready-full.zkr")
        self.assertEqual(result.returncode, 1)
        self.assertEqual(json.loads(result.stdout)["failure"]["check"], "counts")

    def test_usage_errors(self):
        for args in (["no-such-file"], ["samples/ready-full.zkr", "samples/paper-jam.zkr"],
                     ["--form", "zk", "samples/ready-full.zkr"], [],
                     ["--html", "--json", "samples/ready-full.zkr"],
                     ["--html", "samples/ready-full.zkr", "no-such-file"]):
            with self.subTest(args=args):
                self.assertEqual(self.explain(*args).returncode, 2)


class VersionTest(unittest.TestCase):
    def test_version(self):
        header = (ROOT / "include" / "prnstat.h").read_text()
        version = re.search(r'#define PRNSTAT_VERSION_STRING "([0-9.]+)"', header).group(1)
        result = run("--version")
        self.assertEqual(result.returncode, 0, result.stderr)
        lines = text(result.stdout).splitlines()
        self.assertEqual(lines[0], "statusdump " + version)
        self.assertRegex(lines[1], r'^GetOrvVersion:  type 1 "\d\.\d\d"  type 2 0x[0-9A-F]+  '
                                   r'type 3 "\d\.\d\d"  type 4 0x[0-9A-F]+$')
        if WINDOWS:
            pattern = (r"^prnstat\.dll file version " + re.escape(version) +
                       r" \(.*prnstat\.dll\)$")
        else:
            pattern = r"^module file version: none .*header version " + re.escape(version) + "$"
        self.assertRegex(lines[2], pattern)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"])
