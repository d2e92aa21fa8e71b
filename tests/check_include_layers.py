#!/usr/bin/python3
"""Checks that the module's includes only point down its layers:

  interface/  the exports and the entry routine: may use every folder below
  compose/    a record from a reply (block, decoder, classification)
  decode/  classify/  tables/   each on record/ only
  record/     layouts, blocks, fills: uses no other folder of the model
  platform/   the Windows names and the stack protector's markings: uses no
              other folder, and every folder may use it

and that nothing includes interface/. The public header prnstat.h may be
included anywhere. Usage: check_include_layers.py SRC_DIR
"""
import pathlib
import re
import sys

ALLOWED = {
    "platform": set(),
    "record": {"platform"},
    "decode": {"platform", "record"},
    "classify": {"platform", "record"},
    "tables": {"platform", "record"},
    "compose": {"platform", "record", "decode", "classify"},
    "interface": {"platform", "record", "decode", "classify", "tables", "compose"},
}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)


def main():
    source = pathlib.Path(sys.argv[1])
    problems = []
    files = sorted(p for p in source.rglob("*") if p.suffix in (".h", ".cpp"))
    for path in files:
        folder = path.relative_to(source).parts[0]
        if folder not in ALLOWED:
            problems.append(f"{path}: folder {folder}/ is not in the layer map")
            continue
        for target in INCLUDE.findall(path.read_text()):
            if target == "prnstat.h":
                continue
            parts = target.split("/")
            if len(parts) != 2 or parts[0] not in ALLOWED:
                problems.append(f"{path}: includes {target}, not a folder/file of the module")
            elif parts[0] != folder and parts[0] not in ALLOWED[folder]:
                problems.append(f"{path}: {folder}/ includes {target}, which points up or across")
    for problem in problems:
        print(problem)
    print(f"{len(files)} files checked, {len(problems)} include edges outside the layer map")
    return 1 if problems or not files else 0


if __name__ == "__main__":
    sys.exit(main())
