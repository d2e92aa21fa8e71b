#!/usr/bin/python3
"""The host guide's examples, taken from the guide as the SDK ships it, built
the ways the guide tells and run (under Wine), so that the guide cannot drift
from the header, the SDK or the module:

- the example host (the C block with `main`) built by the guide's mingw-w64
  command line, by its CMake project with the guide's cross-compile line, and
  MSVC-style (clang-cl and lld-link with prnstat.lib; the few C runtime pieces
  an MSVC host gets from its toolset come from msvc_runtime/, as this machine
  has no MSVC runtime); each prints exactly what the guide says it prints for
  paper-jam.zkr;
- every other C and C++ block compiled into a program of its own and run.

Usage: check_guide_examples.py BUILD_DIR RUNNER...   (BUILD_DIR: the win32 build)
"""
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

BUILD = pathlib.Path(sys.argv[1]).resolve()
RUNNER = sys.argv[2:]
MSVC_RUNTIME = pathlib.Path(__file__).resolve().parent / "msvc_runtime"
# clang as cl for 32-bit Windows; the C library headers are mingw-w64's,
# calling msvcrt.dll's own printf.
MSVC_STYLE = ["clang", "--driver-mode=cl", "--target=i686-pc-windows-msvc", "/std:c11", "/W4",
              "/WX", "/O2", "/GS-", "-imsvc", "/usr/share/mingw-w64/include",
              "-D__USE_MINGW_ANSI_STDIO=0"]
FENCE = re.compile(r"^```(\w+)\n(.*?)^```$", re.MULTILINE | re.DOTALL)
# The prelude of a fragment: what its text takes as given.
FRAGMENT_PRELUDE = """\
#include <stdint.h>
#include <stdio.h>

#include "prnstat.h"
"""
FRAGMENT_MAIN = """\
int main(void) {
  static const unsigned char reply[PRNSTAT_ZKR_REPLY_LENGTH] = {0};
  const uint32_t length = sizeof reply;
  (void)reply;
  (void)length;
"""


def run(command, **options):
    return subprocess.run(command, check=True, capture_output=True, text=True, timeout=300,
                          **options)


def shell_line(guide, start):
    """The guide's indented command line that starts with `start`."""
    match = re.search(rf"^    ({re.escape(start)}.*)$", guide, re.MULTILINE)
    assert match, f"the guide has no command line starting {start!r}"
    return match.group(1)


def as_program(block):
    """A fragment as a program: its includes first, the rest the body of main."""
    lines = block.splitlines()
    includes = [line for line in lines if line.startswith("#include")]
    body = [line for line in lines if not line.startswith("#include")]
    return (FRAGMENT_PRELUDE + "\n".join(includes) + "\n\n" + FRAGMENT_MAIN
            + "\n".join("  " + line for line in body) + "\n  return 0;\n}\n")


class GuideExamplesTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.TemporaryDirectory()
        cls.work = pathlib.Path(cls.scratch.name)
        cls.sdk = cls.work / "sdk"
        run(["cmake", "--install", str(BUILD), "--prefix", str(cls.sdk)])
        cls.guide = (cls.sdk / "share" / "doc" / "prnstat" / "host-guide.md").read_text()
        cls.blocks = FENCE.findall(cls.guide)
        hosts = [code for language, code in cls.blocks if language == "c" and "int main(" in code]
        assert len(hosts) == 1, "the guide has one example host"
        cls.host = hosts[0]
        printed = re.search(r"With `samples/paper-jam\.zkr` it prints:\n\n```text\n(.*?)^```",
                            cls.guide, re.MULTILINE | re.DOTALL)
        assert printed, "the guide says what the example prints"
        cls.printed = printed.group(1)
        cls.sample = cls.sdk / "share" / "prnstat" / "samples" / "paper-jam.zkr"

    @classmethod
    def tearDownClass(cls):
        cls.scratch.cleanup()

    def run_host(self, program):
        shutil.copy(self.sdk / "bin" / "prnstat.dll", program.parent)
        result = subprocess.run([*RUNNER, str(program), str(self.sample)], capture_output=True,
                                text=True, timeout=120)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        self.assertEqual(result.stdout.replace("\r\n", "\n"), self.printed)

    def test_example_host_built_with_the_mingw_line(self):
        folder = self.work / "mingw"
        folder.mkdir()
        (folder / "app.c").write_text(self.host)
        line = shell_line(self.guide, "i686-w64-mingw32-gcc").replace("<sdk>", str(self.sdk))
        run([*line.split(), "-Wall", "-Wextra", "-Werror"], cwd=folder)
        self.run_host(folder / "app.exe")

    def test_example_host_built_with_the_cmake_project_and_toolchain(self):
        folder = self.work / "cmake"
        folder.mkdir()
        projects = [code for language, code in self.blocks if language == "cmake"]
        self.assertEqual(len(projects), 1)
        (folder / "CMakeLists.txt").write_text(projects[0])
        (folder / "app.c").write_text(self.host)
        configure = shell_line(self.guide, "cmake -S . -B build").replace("<sdk>", str(self.sdk))
        run(configure.split(), cwd=folder)
        run(shell_line(self.guide, "cmake --build build").split(), cwd=folder)
        self.run_host(folder / "build" / "app.exe")

    def test_example_host_built_msvc_style(self):
        folder = self.work / "msvc"
        folder.mkdir()
        (folder / "app.c").write_text(self.host)
        # Paths after "--": clang as cl takes /work/... for an option.
        run([*MSVC_STYLE, f"-I{self.sdk / 'include'}", "/c", "/Foapp.obj", "--", "app.c"],
            cwd=folder)
        run([*MSVC_STYLE, "/c", "/Fostartup.obj", "--", str(MSVC_RUNTIME / "startup.c")],
            cwd=folder)
        run(["llvm-dlltool", "-m", "i386", "-d", str(MSVC_RUNTIME / "msvcrt.def"), "-l",
             "msvcrt.lib"], cwd=folder)
        run(["lld-link", "/nologo", "/subsystem:console", "/entry:mainCRTStartup",
             "/nodefaultlib", "/out:app.exe", "app.obj", "startup.obj",
             str(self.sdk / "lib" / "prnstat.lib"), "msvcrt.lib"], cwd=folder)
        self.run_host(folder / "app.exe")

    def test_every_fragment_builds_and_runs(self):
        fragments = [(language, code) for language, code in self.blocks
                     if language in ("c", "cpp") and "int main(" not in code]
        self.assertGreaterEqual(len(fragments), 4)
        for number, (language, code) in enumerate(fragments):
            with self.subTest(fragment=code.splitlines()[0]):
                folder = self.work / f"fragment{number}"
                folder.mkdir()
                source = folder / f"fragment.{language}"
                source.write_text(as_program(code))
                # C++ with its runtime linked in, as no libstdc++ DLL is at hand.
                compiler = (["i686-w64-mingw32-gcc", "-std=c11"] if language == "c" else
                            ["i686-w64-mingw32-g++", "-std=c++17", "-static"])
                program = folder / "fragment.exe"
                run([*compiler, "-Wall", "-Wextra", "-Werror", "-Wno-unused-variable",
                     f"-I{self.sdk / 'include'}", str(source), f"-L{self.sdk / 'lib'}",
                     "-lprnstat", "-o", str(program)])
                shutil.copy(self.sdk / "bin" / "prnstat.dll", folder)
                result = subprocess.run([*RUNNER, str(program)], capture_output=True, text=True,
                                        timeout=120)
                self.assertEqual(result.returncode, 0, source.read_text() + result.stderr)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"])
