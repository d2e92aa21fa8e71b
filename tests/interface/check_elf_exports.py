#!/usr/bin/python3
"""Checks that libprnstat.so exports exactly the module's eleven functions."""
import subprocess
import sys

EXPECTED = {
    "CreateStatusInfo", "CloneStatusInfo", "DeleteStatusInfo", "SetBaseInfo", "GetOrvVersion",
    "ExecDependProc", "GetDependTableInfo", "GetIDValue", "GetIDString", "GetPaperSzResourceID",
    "CopyConsumeData",
}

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
