#!/usr/bin/python3
"""Checks that libprnstat.so exports exactly the functions prnstat.def names."""
import subprocess
import sys

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
from def_exports import read_exports  # noqa: E402

EXPECTED = set(read_exports())

listing = subprocess.run(["nm", "-D", "--defined-only", sys.argv[1]], check=True,
                         capture_output=True, text=True).stdout
exported = {line.split()[-1] for line in listing.splitlines() if line.split()[1] in "TtWwDdBbRrVvi"}
exported = {name.split("@")[0] for name in exported}
if exported != EXPECTED:
    print("missing:", sorted(EXPECTED - exported))
    print("unexpected:", sorted(exported - EXPECTED))
    print("0 passed, 1 failed")
    sys.exit(1)
print("1 passed, 0 failed")
