#!/usr/bin/python3
"""Checks that a program linked with the module calls every export of
prnstat.def: each export's name must be among the undefined symbols of the
program's own objects, as NM lists them. Run as a build step after the
program links, so that a host or harness written call by call stops the build
when it leaves an export out, naming it.

    check_calls_every_export.py NM PROGRAM OBJECT...

A call shows as the plain name (ELF), or on i386 Windows as _Name@N, or
__imp__Name@N where the declaration is dllimport.
"""
import re
import subprocess
import sys

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
from def_exports import read_exports  # noqa: E402

CALLED_NAME = re.compile(r"(?:__imp_)?_?([A-Za-z_][A-Za-z0-9_]*?)(?:@[0-9]+)?")


def called_names(nm, objects):
    listing = subprocess.run([nm, "--undefined-only", *objects], check=True, capture_output=True,
                             text=True).stdout
    names = set()
    for line in listing.splitlines():
        fields = line.split()
        if len(fields) == 2 and fields[0] == "U":
            match = CALLED_NAME.fullmatch(fields[1])
            if match:
                names.add(match[1])
    return names


def main(nm, program, *objects):
    called = called_names(nm, objects)
    missing = [name for name in read_exports() if name not in called]
    if missing:
        sys.exit(f"{program} does not call every export of prnstat.def: "
                 f"no call of {', '.join(missing)}")


if __name__ == "__main__":
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    main(*sys.argv[1:])
