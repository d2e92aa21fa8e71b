#!/usr/bin/python3
"""Checks that the module's dependencies only point down its layers:

  checked/    the checked module: the shipped module's core wrapped from
              outside, with exports, allocator and entry routine of its own;
              may use every folder below
  interface/  the exports and the entry routine: may use every folder below
  compose/    a record from a reply (block, decoder, classification)
  decode/  classify/  tables/   each on record/ only
  record/     layouts, blocks, fills: uses no other folder of the model
  platform/   the Windows names and the stack protector's markings: uses no
              other folder, and every folder may use it

Two kinds of dependency are held to the map: the includes of every source
file, and, given the module's object files, the link-time references: a
function or object that one folder's code refers to and another folder's
defines (a declaration below, defined above, points up whatever the includes
say). Nothing includes checked/, and only checked/ includes interface/. The
public header prnstat.h may be included anywhere.

An object's folder is the folder of its source under src/: CMake names
objects after their sources (<target>.dir/<folder>/<file>.o); the objects of
a folder's own object library (prnstat_<folder>_objects) lie directly in its
<target>.dir/.

Usage: check_include_layers.py SRC_DIR [OBJECTS...]   (OBJECTS: ;-separated lists)
"""
import os
import pathlib
import re
import subprocess
import sys

ALLOWED = {
    "platform": set(),
    "record": {"platform"},
    "decode": {"platform", "record"},
    "classify": {"platform", "record"},
    "tables": {"platform", "record"},
    "compose": {"platform", "record", "decode", "classify"},
    "interface": {"platform", "record", "decode", "classify", "tables", "compose"},
    "checked": {"platform", "record", "decode", "classify", "tables", "compose", "interface"},
}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)
OBJECT_FOLDER = re.compile(r"/prnstat_(\w+?)_objects\.dir/(?:(\w+)/)?[^/]+\.o(?:bj)?$")


def include_problems(source):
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
    return files, problems


def object_folder(path):
    """The src/ folder whose source an object was compiled from."""
    match = OBJECT_FOLDER.search(os.path.normpath(path))
    if not match:
        return None
    return match.group(2) or match.group(1)


def symbols(path, *options):
    listing = subprocess.run(["nm", "-P", *options, path], check=True, capture_output=True,
                             text=True).stdout
    return [line.split()[:2] for line in listing.splitlines() if line.strip()]


def link_problems(objects):
    """Each reference of one folder's object to a symbol that only folders it
    may not use define."""
    definers = {}
    for path in objects:
        for name, kind in symbols(path, "--defined-only"):
            if kind.isupper() or kind in "uvw":  # global or weak: others may link to it
                definers.setdefault(name, set()).add(object_folder(path))
    problems = []
    for path in objects:
        folder = object_folder(path)
        for name, _ in symbols(path, "--undefined-only"):
            found = definers.get(name, set())
            if found and not any(f == folder or f in ALLOWED[folder] for f in found):
                problems.append(f"{path}: {folder}/ refers to {name}, defined in "
                                f"{', '.join(sorted(found))}/, which points up or across")
    return problems


def main():
    source = pathlib.Path(sys.argv[1])
    files, problems = include_problems(source)
    objects = [path for argument in sys.argv[2:] for path in argument.split(";") if path]
    unknown = [path for path in objects if object_folder(path) not in ALLOWED]
    problems += [f"{path}: not the object of a folder in the layer map" for path in unknown]
    if not unknown:
        problems += link_problems(objects)
    for problem in problems:
        print(problem)
    print(f"{len(files)} files and {len(objects)} objects checked, {len(problems)} dependencies "
          "outside the layer map")
    return 1 if problems or not files else 0


if __name__ == "__main__":
    sys.exit(main())
