#!/usr/bin/python3
"""The exports of prnstat.dll as src/interface/prnstat.def writes them, the
one place their names, ordinals and argument bytes are written.

Imported by the checks of the built module (check_dll.py,
check_elf_exports.py). Run at configure time, it writes the export rows as a
C header for the tests that call or check the exports:

    def_exports.py DEF HEADER OUTPUT

PRNSTAT_EXPORTS(ROW) calls ROW(name, ordinal, argumentBytes) for each export
in .def order; PRNSTAT_HEADER_ORDINALS(NAME) calls NAME(name) for each
PRNSTAT_ORDINAL_<name> constant of HEADER (the host header), so that a compiled
check can hold the two against each other.
"""
import pathlib
import re
import sys

DEF_FILE = pathlib.Path(__file__).resolve().parents[2] / "src" / "interface" / "prnstat.def"

# CreateStatusInfo@20 @2: the __stdcall name, its argument bytes, its ordinal.
EXPORT_LINE = re.compile(r"([A-Za-z_][A-Za-z0-9_]*)@([0-9]+)\s+@([0-9]+)")
HEADER_ORDINAL = re.compile(r"^\s*#\s*define\s+PRNSTAT_ORDINAL_([A-Za-z0-9_]+)\s", re.MULTILINE)


def read_exports(path=DEF_FILE):
    """{name: (ordinal, argument bytes)} in .def order. A line under EXPORTS
    that is not such a row, a name or ordinal given twice, or argument bytes
    that are not whole 32-bit arguments is an error, never skipped."""
    path = pathlib.Path(path)
    exports, ordinals, in_exports = {}, set(), False
    for number, line in enumerate(path.read_text().splitlines(), start=1):
        line = line.split(";", 1)[0].strip()
        if not line:
            continue
        if line == "EXPORTS":
            in_exports = True
            continue
        if not in_exports:
            continue
        match = EXPORT_LINE.fullmatch(line)
        where = f"{path}:{number}"
        if match is None:
            raise ValueError(f"{where}: not an export row (Name@bytes @ordinal): {line}")
        name, argument_bytes, ordinal = match[1], int(match[2]), int(match[3])
        if name in exports:
            raise ValueError(f"{where}: {name} is listed twice")
        if ordinal in ordinals:
            raise ValueError(f"{where}: ordinal {ordinal} is given twice")
        if argument_bytes % 4 != 0:
            raise ValueError(f"{where}: {name}@{argument_bytes} is not 4 bytes an argument")
        exports[name] = (ordinal, argument_bytes)
        ordinals.add(ordinal)
    if not exports:
        raise ValueError(f"{path}: no exports")
    return exports


def header_ordinal_names(path):
    """The <name> of every PRNSTAT_ORDINAL_<name> the host header defines."""
    return HEADER_ORDINAL.findall(pathlib.Path(path).read_text())


def list_macro(name, parameter, rows):
    lines = [f"#define {name}({parameter})"] + [f"  {parameter}({row})" for row in rows]
    return " \\\n".join(lines) + "\n"


def export_rows_header(def_path, header_path):
    exports = read_exports(def_path)
    rows = [f"{name}, {ordinal}, {argument_bytes}"
            for name, (ordinal, argument_bytes) in exports.items()]
    return (
        "/* Made at configure time by tests/interface/def_exports.py from\n"
        " * src/interface/prnstat.def and include/prnstat.h: edit those, not this. */\n"
        "#ifndef PRNSTAT_EXPORT_ROWS_H\n"
        "#define PRNSTAT_EXPORT_ROWS_H\n\n"
        "/* PRNSTAT_EXPORT_ROW(name, ordinal, argumentBytes) for each export, in\n"
        " * .def order; argumentBytes is the N of the __stdcall name name@N. */\n"
        + list_macro("PRNSTAT_EXPORTS", "PRNSTAT_EXPORT_ROW", rows)
        + "\n/* NAME(name) for each PRNSTAT_ORDINAL_<name> of the host header. */\n"
        + list_macro("PRNSTAT_HEADER_ORDINALS", "NAME", header_ordinal_names(header_path))
        + "\n#endif /* PRNSTAT_EXPORT_ROWS_H */\n")


def main(def_path, header_path, output_path):
    text = export_rows_header(def_path, header_path)
    output = pathlib.Path(output_path)
    # Written only when it changes, so that a new configure rebuilds nothing.
    if not output.exists() or output.read_text() != text:
        output.parent.mkdir(parents=True, exist_ok=True)
        output.write_text(text)


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit(f"usage: {sys.argv[0]} DEF HEADER OUTPUT")
    try:
        main(*sys.argv[1:])
    except ValueError as error:
        sys.exit(f"def_exports.py: {error}")
