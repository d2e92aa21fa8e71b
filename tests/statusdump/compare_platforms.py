#!/usr/bin/python3
"""The same replies give the same records on Linux and on Windows: runs the
Linux statusdump and statusdump.exe (through prnstat.dll under Wine) over
every sample and every fuzz corpus input, and compares their JSON documents
and exit codes.

Usage (from the project root):
  compare_platforms.py LINUX_STATUSDUMP WINDOWS_COMMAND...
for example
  compare_platforms.py build/linux64/tools/statusdump/statusdump \\
      scripts/wine-run.sh build/win32/bin/statusdump.exe
"""
import json
import pathlib
import subprocess
import sys

BATCH = 150  # files a run: keeps a Windows command line well under its limit
COUNTS = ("4,1,6", "0,0,0", "4,50,6")


def runs():
    """(arguments, files) of every statusdump run to compare."""
    samples = sorted(p for p in pathlib.Path("samples").iterdir()
                     if p.suffix in (".zkr", ".packet"))
    yield [], samples
    yield ["--hex"], sorted(pathlib.Path("samples").glob("*.hex"))
    for target, forms in (("zkr", ["zkr"]), ("packet", ["packet"]), ("api", ["zkr", "packet"])):
        inputs = sorted(p for folder in ("corpus", "regressions")
                        for p in (pathlib.Path("fuzz") / folder / target).iterdir())
        for form in forms:
            yield ["--form", form], inputs


def decode(command, arguments, files):
    result = subprocess.run([*command, "decode", "--json", *arguments, *map(str, files)],
                            capture_output=True, timeout=300)
    try:
        document = json.loads(result.stdout)
    except json.JSONDecodeError:
        document = None
    return result.returncode, document, result.stderr.decode(errors="replace")


def main():
    if len(sys.argv) < 3:
        print(__doc__)
        return 2
    linux, windows = [sys.argv[1]], sys.argv[2:]
    compared = failed = 0
    for arguments, files in runs():
        if not files:
            print(f"no inputs for {arguments}")
            return 1
        for counts in COUNTS:
            for start in range(0, len(files), BATCH):
                batch = files[start:start + BATCH]
                full = [*arguments, "--counts", counts]
                expected = decode(linux, full, batch)
                actual = decode(windows, full, batch)
                compared += len(batch)
                if expected[1] is None:
                    print(f"FAILED: Linux statusdump {full} gave no JSON: {expected[2]}")
                    failed += 1
                elif actual[:2] != expected[:2]:
                    failed += 1
                    print(f"FAILED: {full} on {batch[0]} .. {batch[-1]}: exit "
                          f"{actual[0]} (Windows) vs {expected[0]} (Linux)")
                    for mine, theirs in zip((actual[1] or {}).get("files", []),
                                            expected[1]["files"]):
                        if mine != theirs:
                            print(f"  first difference: {theirs.get('file')}")
                            break
                    print(actual[2][-2000:])
    print(f"{compared} decodes compared, {failed} batches differ")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
