#!/usr/bin/python3
"""The host SDK as a host developer gets it: the install tree with its sums,
a CMake project that finds prnstat::prnstat, pkg-config, and the release
archive, for x86 and for x64 hosts. Programs built here run under Wine.

Usage: check_package.py BUILD_DIR RUNNER...   (BUILD_DIR: the win32 build,
whose SDK takes the x64 DLL from the win64 build it names)
"""
import hashlib
import os
import pathlib
import re
import subprocess
import sys
import tempfile
import unittest
import zipfile

import pefile

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "interface"))
import pdb_symbols  # noqa: E402

BUILD = pathlib.Path(sys.argv[1]).resolve()
RUNNER = sys.argv[2:]
SOURCE = pathlib.Path(__file__).resolve().parents[2]
HEADER = (SOURCE / "include" / "prnstat.h").read_text()
VERSION = re.search(r'#define PRNSTAT_VERSION_STRING "([0-9.]+)"', HEADER).group(1)
# The toolchain file the SDK ships for hosts built on Linux, as the guide says.
TOOLCHAIN_IN_SDK = "share/prnstat/mingw32-toolchain.cmake"
OBJDUMP = "i686-w64-mingw32-objdump"
# Each kind of host: its toolchain file in the SDK, its compiler, the SDK's
# folders of its DLL and its libraries, and the PE machine of what it builds.
HOSTS = {
    "x86": (TOOLCHAIN_IN_SDK, "i686-w64-mingw32-gcc", "bin", "lib", 0x14C),
    "x64": ("share/prnstat/mingw64-toolchain.cmake", "x86_64-w64-mingw32-gcc", "bin/x64",
            "lib/x64", 0x8664),
}
# The win64 build the SDK's x64 files come from.
X64_BUILD = pathlib.Path(re.search(r"^PRNSTAT_X64_BUILD_DIR:PATH=(.*)$",
                                   (BUILD / "CMakeCache.txt").read_text(), re.M).group(1))

EXPECTED = {
    "bin/prnstat.dll", "bin/prnstat.pdb", "bin/statusdump.exe", "bin/statusdump.pdb",
    "include/prnstat.h",
    "bin/checked/prnstat.dll", "bin/checked/prnstat.pdb",
    "lib/libprnstat.dll.a", "lib/prnstat.lib", "lib/prnstat.def",
    "lib/cmake/prnstat/prnstatConfig.cmake", "lib/cmake/prnstat/prnstatConfigVersion.cmake",
    "lib/pkgconfig/prnstat.pc", "share/doc/prnstat/host-guide.md",
    "share/doc/prnstat/REPRODUCING.md", TOOLCHAIN_IN_SDK, "share/prnstat/samples/README.md",
    "share/prnstat/samples/paper-jam.zkr", "share/prnstat/samples/remapped-code.packet",
    "README.md", "SHA256SUMS",
    "bin/x64/prnstat.dll", "bin/x64/prnstat.pdb", "bin/x64/statusdump.exe",
    "bin/x64/statusdump.pdb", "bin/x64/checked/prnstat.dll", "bin/x64/checked/prnstat.pdb",
    "lib/x64/libprnstat.dll.a", "lib/x64/prnstat.lib", "lib/x64/prnstat.def",
    "lib/x64/pkgconfig/prnstat.pc", "share/prnstat/mingw64-toolchain.cmake",
}
# The shipped binaries, each of the machine its folder says.
IMAGES = {"bin/prnstat.dll": 0x14C, "bin/statusdump.exe": 0x14C, "bin/checked/prnstat.dll": 0x14C,
          "bin/x64/prnstat.dll": 0x8664, "bin/x64/statusdump.exe": 0x8664,
          "bin/x64/checked/prnstat.dll": 0x8664}
MARKDOWN_LINK = re.compile(r"\]\(([^)#]+)(?:#[^)]*)?\)")


def run(*command, **options):
    return subprocess.run(command, check=True, capture_output=True, text=True, timeout=300,
                          **options)


def sections(image, machine):
    """Section names of a PE file, long names resolved (objdump of its own
    machine reads them)."""
    objdump = "x86_64-w64-mingw32-objdump" if machine == 0x8664 else OBJDUMP
    listing = run(objdump, "-h", str(image)).stdout
    return {line.split()[1] for line in listing.splitlines()
            if re.match(r"\s+\d+ ", line)}


def folder_spellings(folder):
    """The bytes by which a file can name FOLDER: as Linux writes it and with
    Windows' backslashes, in UTF-8 and in UTF-16 (as Windows' own strings and
    PDB records keep some names); and as a symbol made from a path, each
    character but letters and digits an underscore (as dlltool names the
    members and symbols of an import library after the library's path)."""
    forms = {str(folder), str(folder).replace("/", "\\"), re.sub(r"[^A-Za-z0-9]", "_", str(folder))}
    return sorted(form.encode(encoding) for form in forms for encoding in ("utf-8", "utf-16-le"))


def verify_sums(root):
    """Checks SHA256SUMS against every other file under root; returns the names."""
    listed = {}
    for line in (root / "SHA256SUMS").read_text().splitlines():
        digest, name = line.split("  ", 1)
        listed[name] = digest
    present = {p.relative_to(root).as_posix() for p in root.rglob("*") if p.is_file()}
    assert present - {"SHA256SUMS"} == set(listed), sorted(present ^ set(listed))
    for name, digest in listed.items():
        assert hashlib.sha256((root / name).read_bytes()).hexdigest() == digest, name
    return present


class InstalledSdkTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.TemporaryDirectory()
        cls.prefix = pathlib.Path(cls.scratch.name) / "sdk"
        run("cmake", "--install", str(BUILD), "--prefix", str(cls.prefix))

    @classmethod
    def tearDownClass(cls):
        cls.scratch.cleanup()

    def test_layout_and_sums(self):
        self.assertLessEqual(EXPECTED, verify_sums(self.prefix))

    def test_each_shipped_pdb_is_named_in_the_guide_and_the_readme(self):
        guide = (self.prefix / "share" / "doc" / "prnstat" / "host-guide.md").read_text()
        readme = (self.prefix / "README.md").read_text()
        pdbs = sorted(self.prefix.rglob("*.pdb"))
        self.assertEqual(len(pdbs), 6)
        for pdb in pdbs:
            folder = pdb.parent.relative_to(self.prefix).as_posix()
            with self.subTest(pdb=f"{folder}/{pdb.name}"):
                # A row of the guide's table of files: | `name` | `folder/` | ... |
                self.assertIn(f"| `{pdb.name}` | `{folder}/` |", guide)
                row = re.search(rf"^\| `{re.escape(folder)}/` \|.*$", readme, re.M)
                self.assertIsNotNone(row, f"the README has no row for {folder}/")
                self.assertIn(f"`{pdb.name}`", row.group(0))

    def test_each_binary_is_of_its_folders_machine(self):
        for image, machine in IMAGES.items():
            with self.subTest(image=image):
                self.assertEqual(pefile.PE(str(self.prefix / image)).FILE_HEADER.Machine, machine)

    def test_cmake_consumer_finds_links_and_runs(self):
        # As the guide says: the SDK's toolchain file, prnstat_DIR at the
        # package, which gives each host the DLL of its pointer size.
        for host, (toolchain, _, bin_dir, _, machine) in HOSTS.items():
            with self.subTest(host=host):
                build = pathlib.Path(self.scratch.name) / f"consumer-{host}"
                run("cmake", "-S", str(SOURCE / "tests" / "package" / "consumer"), "-B", str(build),
                    "-G", "Ninja", f"--toolchain={self.prefix / toolchain}",
                    f"-Dprnstat_DIR={self.prefix / 'lib' / 'cmake' / 'prnstat'}",
                    "-DCMAKE_BUILD_TYPE=Release")
                run("cmake", "--build", str(build))
                self.assertEqual((build / "prnstat.dll").read_bytes(),
                                 (self.prefix / bin_dir / "prnstat.dll").read_bytes())
                self.assertEqual(pefile.PE(str(build / "consumer.exe")).FILE_HEADER.Machine,
                                 machine)
                result = subprocess.run([*RUNNER, str(build / "consumer.exe")],
                                        capture_output=True, text=True, timeout=120)
                self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
                self.assertIn(f"prnstat {VERSION}: 0 failed", result.stdout)

    def test_a_newer_major_version_is_not_found(self):
        build = pathlib.Path(self.scratch.name) / "too-new"
        project = pathlib.Path(self.scratch.name) / "too-new-source"
        project.mkdir()
        (project / "CMakeLists.txt").write_text(
            "cmake_minimum_required(VERSION 3.25)\nproject(p C)\n"
            "find_package(prnstat 4 CONFIG REQUIRED)\n")
        result = subprocess.run(
            ["cmake", "-S", str(project), "-B", str(build),
             f"--toolchain={self.prefix / TOOLCHAIN_IN_SDK}", f"-DCMAKE_PREFIX_PATH={self.prefix}"],
            capture_output=True, text=True, timeout=120)
        self.assertNotEqual(result.returncode, 0)
        self.assertIn("prnstat", result.stderr)

    def test_pkg_config_answers_and_its_flags_build_a_host(self):
        # Each host's pkg-config folder is its own machine's library folder.
        for host, (_, compiler, bin_dir, lib_dir, machine) in HOSTS.items():
            with self.subTest(host=host):
                environment = dict(os.environ, PKG_CONFIG_PATH=str(self.prefix / lib_dir / "pkgconfig"))
                version = run("pkg-config", "--modversion", "prnstat", env=environment).stdout.strip()
                self.assertEqual(version, VERSION)
                flags = run("pkg-config", "--cflags", "--libs", "prnstat",
                            env=environment).stdout.split()
                folder = pathlib.Path(self.scratch.name) / f"pkg-{host}"
                folder.mkdir()
                program = folder / "pkg-host.exe"
                run(compiler, "-std=c11", "-Wall", "-Wextra", "-Werror", "-o", str(program),
                    str(SOURCE / "tests" / "package" / "consumer" / "consumer.c"), *flags)
                pe = pefile.PE(str(program))
                self.assertEqual(pe.FILE_HEADER.Machine, machine)
                imports = {entry.dll.decode().lower() for entry in pe.DIRECTORY_ENTRY_IMPORT}
                self.assertIn("prnstat.dll", imports)
                (folder / "prnstat.dll").write_bytes((self.prefix / bin_dir / "prnstat.dll").read_bytes())
                result = subprocess.run([*RUNNER, str(program)], capture_output=True, text=True,
                                        timeout=120)
                self.assertEqual(result.returncode, 0, result.stdout + result.stderr)


class ReleaseArchiveTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.TemporaryDirectory()
        scratch = pathlib.Path(cls.scratch.name)
        run("cpack", "--config", str(BUILD / "CPackConfig.cmake"), "-B", str(scratch))
        archive = scratch / f"prnstat-{VERSION}-win32.zip"
        assert archive.is_file(), sorted(p.name for p in scratch.iterdir())
        with zipfile.ZipFile(archive) as zipped:
            zipped.extractall(scratch / "unpacked")
        cls.root = scratch / "unpacked" / f"prnstat-{VERSION}-win32"

    @classmethod
    def tearDownClass(cls):
        cls.scratch.cleanup()

    def test_archive_holds_the_sdk_and_its_sums_verify(self):
        root = self.root
        self.assertLessEqual(EXPECTED, verify_sums(root))
        # Each binary ships without DWARF sections, its symbols in the PDB
        # beside it, which it names by file name, GUID and age.
        for image, machine in IMAGES.items():
            self.assertFalse({s for s in sections(root / image, machine)
                              if s.startswith(".debug")}, image)
            name, guid, age = pdb_symbols.image_pdb_reference(root / image)
            pdb = (root / image).parent / name
            self.assertEqual((guid, age), pdb_symbols.identity(pdb), image)
        # Every link of the README at the top and of the READMEs and guide it
        # links leads to a file of the unpacked archive.
        for document in ("README.md", "share/prnstat/samples/README.md",
                         "share/doc/prnstat/host-guide.md"):
            for target in MARKDOWN_LINK.findall((root / document).read_text()):
                if "://" in target:
                    continue
                self.assertTrue(((root / document).parent / target).is_file(),
                                f"{document} links {target}, which the archive lacks")

    def test_no_file_names_the_source_or_build_folder(self):
        # Where the SDK was built is nobody's business, and a file that names
        # it differs from a rebuild elsewhere: the binaries and their PDBs
        # above all, where a compiler or linker may write a command line.
        found = []
        for path in sorted(p for p in self.root.rglob("*") if p.is_file()):
            data = path.read_bytes()
            for folder in (SOURCE, BUILD, X64_BUILD.resolve()):
                found += [(path.relative_to(self.root).as_posix(), spelling)
                          for spelling in folder_spellings(folder) if spelling in data]
        self.assertEqual(found, [], "files of the archive that name the source or build folder")


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"])
