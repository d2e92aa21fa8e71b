#!/usr/bin/python3
"""Rewrites a zip archive so that the same contents always give the same
bytes: entries in name order, one fixed time stamp, permissions kept.

Usage: reproducible_zip.py ARCHIVE
"""
import shutil
import sys
import tempfile
import zipfile

FIXED_TIME = (1980, 1, 1, 0, 0, 0)  # the earliest time a zip entry can hold


def main():
    archive = sys.argv[1]
    with zipfile.ZipFile(archive) as source, tempfile.NamedTemporaryFile(delete=False) as out:
        with zipfile.ZipFile(out, "w") as target:
            for entry in sorted(source.infolist(), key=lambda e: e.filename):
                fixed = zipfile.ZipInfo(entry.filename, FIXED_TIME)
                fixed.external_attr = entry.external_attr
                fixed.create_system = 3  # Unix, so the permissions mean what they say
                fixed.compress_type = zipfile.ZIP_DEFLATED
                target.writestr(fixed, source.read(entry), compresslevel=9)
    shutil.move(out.name, archive)
    return 0


if __name__ == "__main__":
    sys.exit(main())
