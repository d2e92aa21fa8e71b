#!/usr/bin/python3
"""Checks the symbols of the shipped Windows binaries (prnstat.dll,
statusdump.exe and the checked prnstat.dll) as a Windows debugger finds and reads them: each image's
debug directory names its PDB by file name only, with the GUID and age of the
PDB beside it; the PDB describes the module's own functions, the exports
among them, and the functions the guide says are inlined into an export as
inline sites of that export, with line tables of its source files named relative to the
repository. That no shipped file names the source or build folder is the package test's
(tests/package/check_package.py), over the whole SDK archive.
Usage: check_symbols.py SOURCE_DIR IMAGE...
"""
import pathlib
import re
import sys
import unittest

import pefile

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
import pdb_symbols  # noqa: E402
from def_exports import read_exports  # noqa: E402

SOURCE_DIR = pathlib.Path(sys.argv[1]).resolve()
IMAGES = [pathlib.Path(p) for p in sys.argv[2:]]
DLL = next(p for p in IMAGES if p.suffix == ".dll")  # the shipped one, named first
# The module's files as its line tables name them: relative to the repository.
MODULE_FILES = {p.relative_to(SOURCE_DIR).as_posix() for p in (SOURCE_DIR / "src").rglob("*")
                if p.suffix in (".cpp", ".h")}


def posix(name):
    return name.replace("\\", "/")


class SymbolsTest(unittest.TestCase):
    def test_each_image_names_its_pdb_by_file_name_with_its_identity(self):
        for image in IMAGES:
            with self.subTest(image=image.name):
                pdb = image.with_suffix(".pdb")
                reference = pdb_symbols.image_pdb_reference(image)
                self.assertIsNotNone(reference, "no single CodeView debug entry")
                name, guid, age = reference
                self.assertEqual(name, pdb.name, "the image must name its PDB by file name only")
                self.assertEqual((guid, age), pdb_symbols.identity(pdb))

    def test_the_dll_pdb_describes_every_export_as_a_function(self):
        pdb = DLL.with_suffix(".pdb")
        image = pefile.PE(str(DLL))
        functions = pdb_symbols.functions(pdb, image)
        exports = image.DIRECTORY_ENTRY_EXPORT.symbols
        base = image.OPTIONAL_HEADER.ImageBase
        for symbol in exports:
            name = symbol.name.decode()
            with self.subTest(export=name):
                self.assertIn(name, functions)
                self.assertEqual(functions[name][0], base + symbol.address)
        self.assertEqual({s.name.decode() for s in exports}, set(read_exports()))

    def test_the_functions_the_guide_names_inlined_are_inline_sites_of_their_export(self):
        guide = " ".join((SOURCE_DIR / "docs" / "host-guide.md").read_text().split())
        stated = re.search(r"such as ((?:`\w+`(?:, | and ))+`\w+`) inside `(\w+)`", guide)
        self.assertIsNotNone(stated, "the guide names no functions inlined into an export")
        names, export = re.findall(r"`(\w+)`", stated.group(1)), stated.group(2)
        pdb = DLL.with_suffix(".pdb")
        inlined = pdb_symbols.inlined_functions(pdb)
        procedures = {name.split("::")[-1] for name in pdb_symbols.functions(pdb, pefile.PE(str(DLL)))}
        for name in names:
            with self.subTest(function=name):
                self.assertIn(name, inlined[export])
                self.assertNotIn(name, procedures, "a procedure of its own, not inlined")

    def test_line_tables_name_the_module_sources_relative_to_the_repository(self):
        files = {posix(f) for f in pdb_symbols.line_files(DLL.with_suffix(".pdb"))}
        ours = {f for f in files if f.startswith("src/")}
        # The exports' own files at least: with link-time optimisation most of
        # the module's code is inlined into them.
        for expected in ("src/interface/record_exports.cpp", "src/interface/table_exports.cpp"):
            self.assertIn(expected, ours)
        self.assertLessEqual(ours, MODULE_FILES, "a line table names a file the module lacks")


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"])
