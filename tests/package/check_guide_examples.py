#!/usr/bin/python3
"""The host guide's examples, taken from the guide as the SDK ships it, built
the ways the guide tells and run (under Wine), so that the guide cannot drift
from the header, the SDK or the module:

- the example host (the C block with `main`) built by the guide's mingw-w64
  command line, by its x64 line as a 64-bit host against the x64 DLL, by its
  CMake project with the guide's cross-compile line (and with the x64
  toolchain file the guide names for 64-bit hosts), and
  by the guide's MSVC-style lines: its `cl` line and its `cl /c` + `lld-link`
  lines, run with clang as cl and lld-link, the runtime's libraries found
  through LIB as in a developer prompt. This machine has no MSVC runtime:
  stand-ins under the same names come from msvc_runtime/ (the entry point,
  the stack cookie that /GS code checks, the C library from msvcrt.dll).
  Each prints exactly what the guide says it prints for paper-jam.zkr;
- every other C and C++ block compiled into a program of its own and run,
  for x86 and for x64:
  a fragment, which says where it goes with a comment line "In a function
  ...", as the body of main (its includes before it); any other block as a
  file of its own, as a host would paste it at file scope.

Usage: check_guide_examples.py BUILD_DIR RUNNER...   (BUILD_DIR: the win32 build)
"""
import os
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
# clang as cl for 32-bit Windows, linking with lld-link; the C library headers
# are mingw-w64's, calling msvcrt.dll's own printf.
CL = ["clang", "--driver-mode=cl", "--target=i686-pc-windows-msvc", "-fuse-ld=lld", "/std:c11",
      "/W4", "/WX", "-imsvc", "/usr/share/mingw-w64/include", "-D__USE_MINGW_ANSI_STDIO=0"]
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


def as_local(line, sdk):
    """A Windows command line of the guide, run here: <sdk> is the SDK's
    folder, and folders are separated by slashes."""
    return line.replace("<sdk>", str(sdk)).replace("\\", "/").split()


def msvc_runtime_stand_ins(folder):
    """Libraries under the names of the MSVC runtime's, as the guide's lines
    name them: libcmt.lib (the entry point; it names the others, as the real
    one does), libvcruntime.lib (the stack cookie), libucrt.lib (the C library,
    here msvcrt.dll's), kernel32.lib and the oldnames.lib that cl names."""
    folder.mkdir()
    for name, source in (("startup", "startup.c"), ("security_cookie", "security_cookie.c"),
                         ("oldnames", "oldnames.c")):
        run([*CL, "/O2", "/GS-", "/c", f"/Fo{name}.obj", "--", str(MSVC_RUNTIME / source)],
            cwd=folder)
    for library, member in (("libcmt", "startup"), ("libvcruntime", "security_cookie"),
                            ("oldnames", "oldnames")):
        run(["llvm-lib", f"/out:{library}.lib", f"{member}.obj"], cwd=folder)
    for library, exports in (("libucrt", MSVC_RUNTIME / "msvcrt.def"),
                             ("kernel32", MSVC_RUNTIME.parent.parent / "sdk" / "kernel32.def")):
        run(["llvm-dlltool", "-m", "i386", "-k", "-d", str(exports), "-l", f"{library}.lib"],
            cwd=folder)
    return {"LIB": str(folder)}


# The comment line by which a fragment says that it goes inside a function.
IN_A_FUNCTION = re.compile(r"^\s*(?:/\*|//) In a function\b", re.MULTILINE)


def as_program(block):
    """A block as a program. A fragment that says it goes in a function: its
    includes first, the rest the body of main. Any other block: as it stands,
    at file scope, before a main of its own."""
    if not IN_A_FUNCTION.search(block):
        return FRAGMENT_PRELUDE + "\n" + block + "\nint main(void) { return 0; }\n"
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

    def run_host(self, program, bin_dir="bin"):
        shutil.copy(self.sdk / bin_dir / "prnstat.dll", program.parent)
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
        # As the guide says, it refuses a reply written as hex text.
        hex_text = self.sample.with_name("ready-full.zkr.hex")
        result = subprocess.run([*RUNNER, str(folder / "app.exe"), str(hex_text)],
                                capture_output=True, text=True, timeout=120)
        self.assertEqual((result.returncode, result.stdout), (1, ""))
        self.assertEqual(result.stderr.replace("\r\n", "\n"), "CreateStatusInfo: -111\n")
        self.assertIn("prints `CreateStatusInfo: -111` and ends with status 1",
                      " ".join(self.guide.split()))

    def test_example_host_built_as_a_64_bit_host_with_the_x64_line(self):
        folder = self.work / "mingw-x64"
        folder.mkdir()
        (folder / "app.c").write_text(self.host)
        line = shell_line(self.guide, "x86_64-w64-mingw32-gcc").replace("<sdk>", str(self.sdk))
        run([*line.split(), "-Wall", "-Wextra", "-Werror"], cwd=folder)
        self.assertEqual((folder / "app.exe").read_bytes()[:2], b"MZ")
        self.run_host(folder / "app.exe", "bin/x64")

    def test_example_host_built_with_the_cmake_project_and_toolchain(self):
        projects = [code for language, code in self.blocks if language == "cmake"]
        self.assertEqual(len(projects), 1)
        configure = shell_line(self.guide, "cmake -S . -B build").replace("<sdk>", str(self.sdk))
        # The 64-bit host: the toolchain file the guide names for it.
        self.assertIn("`<sdk>/share/prnstat/mingw64-toolchain.cmake`", self.guide)
        for host, line, bin_dir in (
                ("x86", configure, "bin"),
                ("x64", configure.replace("mingw32-toolchain", "mingw64-toolchain"), "bin/x64")):
            with self.subTest(host=host):
                folder = self.work / f"cmake-{host}"
                folder.mkdir()
                (folder / "CMakeLists.txt").write_text(projects[0])
                (folder / "app.c").write_text(self.host)
                run(line.split(), cwd=folder)
                run(shell_line(self.guide, "cmake --build build").split(), cwd=folder)
                # The package's copy step put the DLL of the host's size beside it.
                self.assertEqual((folder / "build" / "prnstat.dll").read_bytes(),
                                 (self.sdk / bin_dir / "prnstat.dll").read_bytes())
                self.run_host(folder / "build" / "app.exe", bin_dir)

    def test_example_host_built_with_the_msvc_lines(self):
        # As in a developer prompt: LIB leads to the runtime's libraries.
        environment = dict(os.environ, **msvc_runtime_stand_ins(self.work / "msvc-runtime"))
        cl_line = shell_line(self.guide, "cl /nologo /I")
        compile_line = shell_line(self.guide, "cl /nologo /c")
        link_line = shell_line(self.guide, "lld-link ")
        for name, lines in (("cl", [cl_line]), ("lld-link", [compile_line, link_line])):
            with self.subTest(name):
                folder = self.work / f"msvc-{name}"
                folder.mkdir()
                (folder / "app.c").write_text(self.host)
                for line in lines:
                    command = as_local(line, self.sdk)
                    if command[0] == "cl":
                        command = [*CL, *command[1:]]
                    run(command, cwd=folder, env=environment)
                self.run_host(folder / "app.exe")

    def test_every_fragment_builds_and_runs(self):
        fragments = [(language, code) for language, code in self.blocks
                     if language in ("c", "cpp") and "int main(" not in code]
        self.assertGreaterEqual(len(fragments), 4)
        hosts = (("x86", "i686-w64-mingw32", "lib", "bin"),
                 ("x64", "x86_64-w64-mingw32", "lib/x64", "bin/x64"))
        for (number, (language, code)), (host, prefix, lib_dir, bin_dir) in (
                (fragment, host) for fragment in enumerate(fragments) for host in hosts):
            with self.subTest(fragment=code.splitlines()[0], host=host):
                folder = self.work / f"fragment{number}-{host}"
                folder.mkdir()
                source = folder / f"fragment.{language}"
                source.write_text(as_program(code))
                # C++ with its runtime linked in, as no libstdc++ DLL is at hand.
                compiler = ([f"{prefix}-gcc", "-std=c11"] if language == "c" else
                            [f"{prefix}-g++", "-std=c++17", "-static"])
                program = folder / "fragment.exe"
                run([*compiler, "-Wall", "-Wextra", "-Werror", "-Wno-unused-variable",
                     f"-I{self.sdk / 'include'}", str(source), f"-L{self.sdk / lib_dir}",
                     "-lprnstat", "-o", str(program)])
                shutil.copy(self.sdk / bin_dir / "prnstat.dll", folder)
                result = subprocess.run([*RUNNER, str(program)], capture_output=True, text=True,
                                        timeout=120)
                self.assertEqual(result.returncode, 0, source.read_text() + result.stderr)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"])
