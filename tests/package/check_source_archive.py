#!/usr/bin/python3
"""The release's source archive: packed twice it gives the same bytes, it holds
every file of the source tree that git tracks and no build output, and the
steps of REPRODUCING.md, run in the unpacked archive, build a prnstat.dll with
the same bytes as the build tree's (and that build's checked DLL and both PDBs
as well), the x86 one and the x64 one.

Usage: check_source_archive.py BUILD_DIR   (BUILD_DIR: the win32 build, which
names the win64 build its SDK takes the x64 DLL from)
"""
import pathlib
import re
import stat
import subprocess
import sys
import tempfile
import unittest
import zipfile

BUILD = pathlib.Path(sys.argv[1]).resolve()
SOURCE = pathlib.Path(__file__).resolve().parents[2]
HEADER = (SOURCE / "include" / "prnstat.h").read_text()
VERSION = re.search(r'#define PRNSTAT_VERSION_STRING "([0-9.]+)"', HEADER).group(1)
TOP = f"prnstat-{VERSION}-source"
FIXED_TIME = (1980, 1, 1, 0, 0, 0)
# The build tree of each preset the steps build.
BUILDS = {
    "win32": BUILD,
    "win64": pathlib.Path(re.search(r"^PRNSTAT_X64_BUILD_DIR:PATH=(.*)$",
                                    (BUILD / "CMakeCache.txt").read_text(), re.M).group(1)),
}


def run(command, **options):
    return subprocess.run(command, check=True, capture_output=True, text=True, timeout=900,
                          **options)


def pack(folder):
    run(["cpack", "--config", str(BUILD / "CPackSourceConfig.cmake"), "-B", str(folder)])
    archive = folder / f"{TOP}.zip"
    assert archive.is_file(), sorted(p.name for p in folder.iterdir())
    return archive


def reproducing_steps():
    """The command lines of the SDK's REPRODUCING.md that run in the unpacked
    sources: the build's, up to the sum."""
    text = (BUILD / "package" / "REPRODUCING.md").read_text()
    lines = re.findall(r"^    (.+)$", text, re.MULTILINE)
    return [line for line in lines if line.startswith("cmake --")]


class SourceArchiveTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.TemporaryDirectory()
        cls.work = pathlib.Path(cls.scratch.name)
        cls.archive = pack(cls.work / "first")
        with zipfile.ZipFile(cls.archive) as zipped:
            cls.entries = zipped.infolist()

    @classmethod
    def tearDownClass(cls):
        cls.scratch.cleanup()

    def files(self):
        return {e.filename.removeprefix(TOP + "/") for e in self.entries if not e.is_dir()}

    def test_packed_again_it_has_the_same_bytes(self):
        again = pack(self.work / "second")
        self.assertEqual(again.read_bytes(), self.archive.read_bytes())
        self.assertEqual({e.date_time for e in self.entries}, {FIXED_TIME})

    def test_it_holds_the_tracked_sources_and_no_build_output(self):
        files = self.files()
        self.assertTrue(all(e.filename.startswith(TOP + "/") for e in self.entries))
        self.assertEqual(sorted(f for f in files
                                if f.split("/")[0] in ("build", "dist", ".git")
                                or "__pycache__" in f), [])
        modes = {e.filename.removeprefix(TOP + "/"): e.external_attr >> 16 for e in self.entries}
        self.assertTrue(modes["scripts/main.sh"] & stat.S_IXUSR, "scripts lose their x bit")
        listed = subprocess.run(["git", "ls-files"], cwd=SOURCE, capture_output=True, text=True)
        if listed.returncode != 0:
            self.skipTest("the sources are not a git checkout (an unpacked source archive)")
        self.assertEqual(sorted(set(listed.stdout.splitlines()) - files), [])

    def test_reproducing_steps_build_the_same_dll(self):
        steps = reproducing_steps()
        self.assertEqual([s.split()[1:3] for s in steps],
                         [["--preset", "win32"], ["--build", "--preset"],
                          ["--preset", "win64"], ["--build", "--preset"]], steps)
        unpacked = self.work / "unpacked"
        unpacked.mkdir()
        run(["cmake", "-E", "tar", "xf", str(self.archive)], cwd=unpacked)
        for step in steps:
            run(step.split(), cwd=unpacked / TOP)
        for preset, build in BUILDS.items():
            rebuilt = unpacked / TOP / "build" / preset
            self.assertTrue((rebuilt / "bin" / "prnstat.dll").read_bytes()
                            == (build / "bin" / "prnstat.dll").read_bytes(),
                            f"the {preset} DLL built from the source archive differs from the "
                            "build tree's")
            # The same build goes on to the checked DLL; both PDBs come out as
            # the build tree's too.
            run(["cmake", "--build", str(rebuilt), "--target", "prnstat_checked"])
            for file in ("prnstat.pdb", "checked/prnstat.dll", "checked/prnstat.pdb"):
                with self.subTest(preset=preset, file=file):
                    self.assertTrue((rebuilt / "bin" / file).read_bytes()
                                    == (build / "bin" / file).read_bytes(),
                                    f"{preset} {file} from the source archive differs from the "
                                    "build tree's")


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"])
