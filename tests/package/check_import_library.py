#!/usr/bin/python3
"""The host guide's rule on prnstat.def (marked rule:def-needs-kill-at): an
import library made from it with the guide's own dlltool lines gives a host
that imports the DLL's plain names and runs; made by the same lines without
-k, the host imports the decorated names, which the DLL does not export, and
does not run.

Usage: check_import_library.py DLL DEF_FILE GUIDE RUNNER...
"""
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

import pefile

DLL = pathlib.Path(sys.argv[1]).resolve()
DEF_FILE = pathlib.Path(sys.argv[2]).resolve()
GUIDE = pathlib.Path(sys.argv[3]).read_text()
RUNNER = sys.argv[4:]
MARKER = "<!-- rule:def-needs-kill-at -->"
HOST = """\
#include <stdio.h>

#include "prnstat.h"

int main(void) {
  int32_t value = 0;
  if (SetBaseInfo(4, 1, 6) != RESULT_OK || GetIDValue(1, &value) != RESULT_OK) return 1;
  printf("imports found, GetIDValue(1) = %ld\\n", (long)value);
  return 0;
}
"""
INCLUDE = pathlib.Path(__file__).resolve().parents[2] / "include"


def run(command, **options):
    return subprocess.run(command, check=True, capture_output=True, text=True, timeout=300,
                          **options)


def dlltool_lines():
    """The guide's command lines that make an import library from prnstat.def."""
    return re.findall(r"^    (\S*dlltool .*prnstat\.def.*)$", GUIDE, re.MULTILINE)


def imported_names(program):
    image = pefile.PE(str(program))
    return {symbol.name.decode() for entry in image.DIRECTORY_ENTRY_IMPORT
            if entry.dll.decode().lower() == "prnstat.dll" for symbol in entry.imports}


def exported_names():
    image = pefile.PE(str(DLL))
    return {symbol.name.decode() for symbol in image.DIRECTORY_ENTRY_EXPORT.symbols}


class ImportLibraryTest(unittest.TestCase):
    def test_the_guide_marks_the_rule_and_gives_the_lines(self):
        self.assertIn(MARKER, GUIDE)
        self.assertEqual(len(dlltool_lines()), 2, dlltool_lines())
        self.assertTrue(all(" -k " in line for line in dlltool_lines()))

    def test_with_k_the_host_runs_and_without_it_does_not(self):
        exports = exported_names()
        for line in dlltool_lines():
            for kill_at in (True, False):
                command = line if kill_at else line.replace(" -k ", " ")
                with self.subTest(command=command), tempfile.TemporaryDirectory() as folder:
                    folder = pathlib.Path(folder)
                    shutil.copy(DEF_FILE, folder)
                    shutil.copy(DLL, folder)
                    run(command.split(), cwd=folder)
                    library = folder / command.split()[command.split().index("-l") + 1]
                    (folder / "host.c").write_text(HOST)
                    run(["i686-w64-mingw32-gcc", "-std=c11", "-Wall", "-Werror", f"-I{INCLUDE}",
                         "host.c", str(library), "-o", "host.exe"], cwd=folder)
                    imports = imported_names(folder / "host.exe")
                    self.assertEqual(imports, {"SetBaseInfo", "GetIDValue"} if kill_at
                                     else {"SetBaseInfo@12", "GetIDValue@8"})
                    self.assertEqual(imports <= exports, kill_at)
                    result = subprocess.run([*RUNNER, str(folder / "host.exe")],
                                            capture_output=True, text=True, timeout=120)
                    if kill_at:
                        self.assertEqual(result.returncode, 0, result.stderr)
                        self.assertIn("GetIDValue(1) = 6010", result.stdout)
                    else:
                        self.assertNotEqual(result.returncode, 0)
                        self.assertNotIn("imports found", result.stdout)
                        self.assertIn("prnstat.dll.SetBaseInfo@12", result.stderr)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"])
