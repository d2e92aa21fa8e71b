#!/usr/bin/python3
"""Checks prnstat.dll, x86 or x64, as a Windows loader and host see it, and as
the guide accounts for its import table.

Reads the PE file with pefile, its functions' names and extents from the PDB
beside it, and disassembles each export with the mingw objdump: PE32 for i386
or PE32+ for x86-64, the export table (ordinal base 2, each name of
prnstat.def at its ordinal, no ordinal 1, nothing else), each export popping
the argument bytes prnstat.def gives on x86 and none on x64 (where the caller
removes them), only system DLLs imported, an entry routine, the version
resource, the hardening flags (ASLR, with high-entropy addresses on x64, DEP,
on x86 NO_SEH, no writable-and-executable section, read-only resources), the
stack protector in the parsers and no build time; and that a host linked
against the import library takes every export from prnstat.dll by its plain
name.
Usage: check_dll.py DLL OBJDUMP HOST_EXE
"""
import pathlib
import re
import subprocess
import sys
import unittest

import pefile

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
import pdb_symbols  # noqa: E402
from def_exports import read_exports  # noqa: E402

DLL = sys.argv[1] if len(sys.argv) > 1 else "prnstat.dll"
OBJDUMP = sys.argv[2] if len(sys.argv) > 2 else "i686-w64-mingw32-objdump"
HOST = sys.argv[3] if len(sys.argv) > 3 else "prnstat_c_host.exe"

# name: (ordinal, argument bytes), as prnstat.def gives them.
EXPORTS = read_exports()
# What the module imports, and nothing else: its stack protector's guard is
# seeded from values at hand, with no crypto provider.
SYSTEM_DLLS = {"kernel32.dll", "msvcrt.dll"}
# Functions that parse the printer's bytes into fixed-size buffers on the
# stack, and so must carry the stack protector.
PARSERS = ("ReadZkrStatus", "ReadPacketStatus")
# Where the parsers' code lies when it is inlined: the module's record maker,
# itself possibly inlined into the checked build's wrapper of it or into the
# export. The first of these the image has is taken.
RECORD_MAKERS = ("CreateRecord", "CheckedCreate", "CreateStatusInfo")
# The protector's failure routine, which a protected function calls.
STACK_CHECK_FAIL = "__stack_chk_fail"

# The version the DLL must carry, from where it is written once: the header.
HEADER = (pathlib.Path(__file__).resolve().parents[2] / "include" / "prnstat.h").read_text()
VERSION = [int(re.search(rf"#define PRNSTAT_VERSION_{part} (\d+)", HEADER).group(1))
           for part in ("MAJOR", "MINOR", "PATCH", "TWEAK")]
VERSION_STRING = re.search(r'#define PRNSTAT_VERSION_STRING "([^"]+)"', HEADER).group(1)
# The guide's account of the import table (section 5): the library functions
# the DLL imports, which its start-up code brings, and its TLS directory.
GUIDE = (pathlib.Path(__file__).resolve().parents[2] / "docs" / "host-guide.md").read_text()
LIBRARY_FUNCTION = re.compile(r"^(LoadLibrary\w*|GetProcAddress|FreeLibrary\w*|LdrLoadDll)$")


def disassembled_functions():
    """{name: (start address, end address, listing)} for every function the
    DLL's PDB describes."""
    return pdb_symbols.disassembled_functions(DLL, OBJDUMP)


def call_targets(listing):
    """The addresses that the listing's direct calls go to."""
    return {int(target, 16) for target in re.findall(r"\tcall\s+(?:0x)?([0-9a-f]+)", listing)}


class DllTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.pe = pefile.PE(DLL)
        cls.x64 = cls.pe.FILE_HEADER.Machine == pefile.MACHINE_TYPE["IMAGE_FILE_MACHINE_AMD64"]

    def test_is_an_i386_or_x86_64_dll_of_its_format(self):
        machine, magic = (("IMAGE_FILE_MACHINE_AMD64", pefile.OPTIONAL_HEADER_MAGIC_PE_PLUS)
                          if self.x64 else
                          ("IMAGE_FILE_MACHINE_I386", pefile.OPTIONAL_HEADER_MAGIC_PE))
        self.assertEqual(self.pe.FILE_HEADER.Machine, pefile.MACHINE_TYPE[machine])
        self.assertEqual(self.pe.OPTIONAL_HEADER.Magic, magic)
        self.assertTrue(self.pe.FILE_HEADER.Characteristics & pefile.IMAGE_CHARACTERISTICS["IMAGE_FILE_DLL"])
        self.assertNotEqual(self.pe.OPTIONAL_HEADER.AddressOfEntryPoint, 0, "no entry routine")

    def test_exports_plain_names_at_fixed_ordinals(self):
        directory = self.pe.DIRECTORY_ENTRY_EXPORT
        self.assertEqual(directory.struct.Base, 2, "ordinal 1 must not exist")
        self.assertEqual(directory.struct.NumberOfFunctions, len(EXPORTS))
        self.assertEqual(directory.struct.NumberOfNames, len(EXPORTS))
        named = {s.name.decode(): s.ordinal for s in directory.symbols if s.name}
        self.assertEqual(named, {name: ordinal for name, (ordinal, _) in EXPORTS.items()})
        ordinals = sorted(s.ordinal for s in directory.symbols)
        self.assertEqual(ordinals, sorted(ordinal for ordinal, _ in EXPORTS.values()))
        for symbol in directory.symbols:
            self.assertNotEqual(symbol.address, 0, f"ordinal {symbol.ordinal} has no code")

    def test_each_export_pops_its_own_arguments(self):
        # Every return of the export's code pops the bytes the .def gives, and
        # the code leaves by no jump to another function (a tail call would
        # return from there).
        base = self.pe.OPTIONAL_HEADER.ImageBase
        functions = {start: (end, listing) for start, end, listing in disassembled_functions().values()}
        for symbol in self.pe.DIRECTORY_ENTRY_EXPORT.symbols:
            name = symbol.name.decode()
            start = base + symbol.address
            self.assertIn(start, functions, f"{name}: no function at its address")
            end, listing = functions[start]
            returns = re.findall(r"\tret[lqw]?(?:[ \t]+(\$0x[0-9a-f]+))?", listing)
            if self.x64:
                # The caller removes the arguments: no return pops any, and a
                # tail call to another function is as good as a return.
                self.assertEqual([operand for operand in returns if operand], [],
                                 f"{name} pops its caller's stack")
                continue
            self.assertTrue(returns, f"{name}: no return found")
            expected = EXPORTS[name][1]
            for operand in returns:
                self.assertEqual(operand, f"${expected:#x}", f"{name} must pop {expected} bytes")
            for target in re.findall(r"\tjmp\s+([0-9a-f]+) <", listing):
                self.assertTrue(start <= int(target, 16) < end,
                                f"{name}: leaves by a jump to {target} before returning")

    def test_imports_kernel32_and_msvcrt_only(self):
        imported = {entry.dll.decode().lower() for entry in self.pe.DIRECTORY_ENTRY_IMPORT}
        self.assertEqual(imported, SYSTEM_DLLS)

    def test_the_guide_names_the_library_functions_it_imports_and_its_tls(self):
        account = re.search(r"^- What the import table shows\.(.*?)^- ", GUIDE, re.M | re.S)
        self.assertIsNotNone(account, "the guide does not account for the import table")
        named = {name for name in re.findall(r"`(\w+)`", account.group(1))
                 if LIBRARY_FUNCTION.match(name)}
        imported = {symbol.name.decode() for entry in self.pe.DIRECTORY_ENTRY_IMPORT
                    for symbol in entry.imports
                    if symbol.name and LIBRARY_FUNCTION.match(symbol.name.decode())}
        if self.x64:
            # Those the guide names are the x86 DLL's; it says the x64 one has none.
            self.assertIn("The x64 DLL imports none of the three", account.group(1))
            named = set()
        self.assertEqual(named, imported)
        self.assertEqual("TLS directory" in account.group(1), hasattr(self.pe, "DIRECTORY_ENTRY_TLS"))

    def test_hardened_as_a_security_review_expects(self):
        characteristics = self.pe.OPTIONAL_HEADER.DllCharacteristics
        flags = pefile.DLL_CHARACTERISTICS
        self.assertTrue(characteristics & flags["IMAGE_DLLCHARACTERISTICS_DYNAMIC_BASE"], "no ASLR")
        self.assertTrue(characteristics & flags["IMAGE_DLLCHARACTERISTICS_NX_COMPAT"], "no DEP")
        if self.x64:
            # x64 exceptions unwind through the image's own tables (.pdata);
            # its ASLR takes the whole 64-bit address space.
            self.assertTrue(characteristics & flags["IMAGE_DLLCHARACTERISTICS_HIGH_ENTROPY_VA"],
                            "no high-entropy ASLR")
        else:
            # No SafeSEH table, so the image must say it has no SEH handlers.
            self.assertTrue(characteristics & flags["IMAGE_DLLCHARACTERISTICS_NO_SEH"], "no NO_SEH")
        write = pefile.SECTION_CHARACTERISTICS["IMAGE_SCN_MEM_WRITE"]
        execute = pefile.SECTION_CHARACTERISTICS["IMAGE_SCN_MEM_EXECUTE"]
        for section in self.pe.sections:
            name = section.Name.rstrip(b"\0").decode()
            self.assertFalse(section.Characteristics & write and section.Characteristics & execute,
                             f"{name} is writable and executable")
            if name == ".rsrc":
                self.assertFalse(section.Characteristics & write, ".rsrc is writable")

    def test_parsers_carry_the_stack_protector(self):
        # A parser inlined into another function (link-time optimisation does
        # so) has its buffers in that one's frame, which must then carry the
        # protector: the record maker, or the export it is inlined into.
        functions = disassembled_functions()
        check_failed = functions[STACK_CHECK_FAIL][0]
        protected = {name for name, (_, _, listing) in functions.items()
                     if check_failed in call_targets(listing)}
        for parser in PARSERS:
            holders = [name for name in functions if parser in name]
            for maker in RECORD_MAKERS:
                holders = holders or [name for name in functions if maker in name]
            self.assertTrue(holders and all(name in protected for name in holders),
                            f"{parser} unprotected (in {holders})")

    def test_no_build_time_in_the_image(self):
        self.assertEqual(self.pe.FILE_HEADER.TimeDateStamp, 0)
        self.assertEqual(self.pe.DIRECTORY_ENTRY_EXPORT.struct.TimeDateStamp, 0)

    def test_version_resource(self):
        fixed = self.pe.VS_FIXEDFILEINFO[0]
        major, minor, patch, tweak = VERSION
        expected = ((major << 16) | minor, (patch << 16) | tweak)
        self.assertEqual(VERSION_STRING, ".".join(map(str, VERSION)))
        self.assertEqual((fixed.FileVersionMS, fixed.FileVersionLS), expected)
        self.assertEqual((fixed.ProductVersionMS, fixed.ProductVersionLS), expected)
        self.assertEqual(fixed.FileType, 2)  # VFT_DLL
        tables, translations = {}, []
        for info in self.pe.FileInfo[0]:
            if info.Key == b"StringFileInfo":
                tables = {t.LangID.decode(): t.entries for t in info.StringTable}
            elif info.Key == b"VarFileInfo":
                translations = [v.entry for v in info.Var]
        self.assertEqual(list(tables), ["040904b0"])
        strings = {k.decode(): v.decode() for k, v in tables["040904b0"].items()}
        self.assertEqual(strings["FileVersion"], VERSION_STRING)
        self.assertEqual(strings["ProductVersion"], VERSION_STRING)
        for key in ("CompanyName", "FileDescription", "InternalName", "LegalCopyright",
                    "OriginalFilename", "ProductName"):
            self.assertTrue(strings.get(key), f"{key} missing")
        self.assertEqual(strings["OriginalFilename"], "prnstat.dll")
        self.assertEqual(translations, [{b"Translation": "0x0409 0x04b0"}])

    def test_version_resource_is_type_16_id_1_us_english(self):
        entries = {t.id: t for t in self.pe.DIRECTORY_ENTRY_RESOURCE.entries}
        self.assertIn(pefile.RESOURCE_TYPE["RT_VERSION"], entries)
        version = entries[pefile.RESOURCE_TYPE["RT_VERSION"]].directory.entries
        self.assertEqual([e.id for e in version], [1])
        self.assertEqual([lang.id for lang in version[0].directory.entries], [0x0409])


    def test_host_imports_every_export_by_plain_name(self):
        host = pefile.PE(HOST)
        imports = {entry.dll.decode().lower(): entry.imports for entry in host.DIRECTORY_ENTRY_IMPORT}
        self.assertIn("prnstat.dll", imports)
        names = {i.name.decode() for i in imports["prnstat.dll"] if i.name}
        self.assertEqual(names, set(EXPORTS))


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"])
