#!/usr/bin/python3
"""Checks what a host program's image holds, as llvm-readobj shows it.

Usage:
  check_image.py READOBJ IMAGE imports DLL    takes from DLL every export of prnstat.def, by
                                             its plain name, and nothing else
  check_image.py READOBJ IMAGE no-import DLL  takes nothing from DLL, at load or delayed
  check_image.py READOBJ IMAGE safeseh        has a load configuration with a SafeSEH table
"""
import pathlib
import re
import subprocess
import sys

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "interface"))
from def_exports import read_exports  # noqa: E402


def readobj(tool, image, option):
    return subprocess.run([tool, option, image], check=True, capture_output=True, text=True).stdout


def imports(tool, image):
    """{dll name in lower case: [symbol names]} of the import and delay-import tables."""
    tables = {}
    for block in re.findall(r"^(?:Delay)?Import \{\n(.*?)^\}", readobj(tool, image, "--coff-imports"),
                            re.M | re.S):
        dll = re.search(r"^\s*Name: (\S+)", block, re.M).group(1).lower()
        tables.setdefault(dll, []).extend(re.findall(r"^\s*Symbol: (\S+)", block, re.M))
    return tables


def check(condition, message):
    if not condition:
        sys.exit(f"FAILED: {message}")


def main(tool, image, what, *args):
    if what == "imports":
        dll, expected = args[0].lower(), set(read_exports())
        found = set(imports(tool, image).get(dll, []))
        check(found == expected, f"{image} from {dll}: no import of {sorted(expected - found)}, "
                                 f"imports beyond prnstat.def: {sorted(found - expected)}")
    elif what == "no-import":
        dll = args[0].lower()
        found = imports(tool, image)
        check(found, f"no import table read from {image}")
        check(dll not in found, f"{image} imports {found.get(dll)} from {dll}")
    elif what == "safeseh":
        text = readobj(tool, image, "--file-headers") + readobj(tool, image, "--coff-load-config")
        count = re.search(r"SEHandlerCount: (\d+)", text)
        check(count and int(count.group(1)) > 0, f"{image} has no SafeSEH table")
        check("IMAGE_DLL_CHARACTERISTICS_NO_SEH" not in text, f"{image} is marked NO_SEH")
    else:
        sys.exit(__doc__)
    print(f"{image}: {what} {' '.join(args)}: ok")


if __name__ == "__main__":
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    main(*sys.argv[1:])
