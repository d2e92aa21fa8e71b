"""Holds the documents to the sources of the facts they repeat:

- the host guide's version numbers, export table, ordinal range and result
  codes with their meanings, to what the host header and prnstat.def say,
  and its table of the checked module's line IDs, to that module's own
  (as printed by header_facts, built from them); each ID an example line of
  the guide carries is one of that table;
- the guide's section on records, to the fields of the record structures
  the host reads: each is named there;
- the README's table of presets, to CMakePresets.json;
- the guide's copies of statusdump's --help texts, to what the tool prints
  (`check_docs.py --write-help STATUSDUMP` writes them into the guide anew);
- the guide's sample of decode's text, to what the tool prints for that reply.

Each check returns the differences it finds as sentences; check_docs_test.py
runs them on the documents as they are and on copies changed in one place.
"""
import json
import pathlib
import re
import subprocess

ROOT = pathlib.Path(__file__).resolve().parents[2]
EXPORT_ROW = re.compile(r"^\| (\d+) \| `(\w+)` \| (\d+) \|$", re.MULTILINE)
LINE_ID_ROW = re.compile(r"^\| `([a-z-]+)` \| ([^|]+) \| ([^|]+) \|$", re.MULTILINE)
LINE_ID_USED = re.compile(r"^\s+prnstat: \[([a-z-]+)\] ", re.MULTILINE)
RESULT_ROW = re.compile(r"^\| `((?:RESULT|ERR)_\w+)` \| (-?\d+) \| ([^|]+) \|", re.MULTILINE)
PRESET_ROW = re.compile(r"^\| `([\w-]+)` \|", re.MULTILINE)
# A help text in the guide: a text block whose first line is the command.
HELP_BLOCK = re.compile(r"^```text\n> statusdump\.exe ((?:\w+ )?--help)\n(.*?)^```$",
                        re.MULTILINE | re.DOTALL)
# The guide's sample of decode's text: an indented block that begins with the
# reply's file; a line "..." stands for lines left out.
DECODE_SAMPLE = re.compile(r"^    (samples/\S+): .*\n(?:^     .*\n)*", re.MULTILINE)
# Every command's help the guide shows: the tool's, then each command's.
HELP_COMMANDS = ("--help", "decode --help", "explain --help", "tables --help")
GUIDE_PATH = ROOT / "docs" / "host-guide.md"

HEADER = ROOT / "include" / "prnstat.h"
# The record structures a host reads, which the guide's section 4 describes.
RECORD_STRUCTURES = ("StatusInfo", "StatusDetail", "LevelItem", "ValueItem")


def struct_fields(header):
    """{structure: [field, ...]} of every `typedef struct` of the header text,
    in declaration order."""
    header = re.sub(r"/\*.*?\*/", "", header, flags=re.DOTALL)
    return {match[1]: re.findall(r"(\w+)\s*(?:\[[^\]]*\])?\s*;", match[2])
            for match in re.finditer(r"typedef struct (\w+) \{(.*?)\} \1;", header, re.DOTALL)}


def read_facts(program):
    """{"version": (major, minor, patch, tweak, string), "exports": [(name,
    ordinal, argument bytes)], "results": [(name, value, meaning)], "lines":
    [(id, meaning, action)]}."""
    output = subprocess.run([program], check=True, capture_output=True, text=True).stdout
    facts = {"exports": [], "results": [], "lines": []}
    for line in output.splitlines():
        kind, rest = line.split(" ", 1)
        if kind == "version":
            *numbers, string = rest.split(" ")
            facts["version"] = (*map(int, numbers), string)
        elif kind == "export":
            name, ordinal, argument_bytes = rest.split(" ")
            facts["exports"].append((name, int(ordinal), int(argument_bytes)))
        elif kind == "result":
            name, value, meaning = rest.split(" ", 2)
            facts["results"].append((name, int(value), meaning))
        elif kind == "line":
            facts["lines"].append(tuple(rest.split("|")))
    return facts


def section(text, heading):
    """The body of the '## <heading>...' section of a Markdown text."""
    start = text.index("\n## " + heading)
    end = text.find("\n## ", start + 1)
    return text[start:] if end < 0 else text[start:end]


def guide_differences(guide, facts):
    major, minor, patch, tweak, string = facts["version"]
    found = []
    dotted = re.findall(r"\b\d+\.\d+\.\d+\.\d+\b", guide)
    commas = re.findall(r"\b\d+,\d+,\d+,\d+\b", guide)
    if not dotted or not commas:
        found.append("the guide gives the version neither as a string nor as FILEVERSION numbers")
    found += [f"version {v} differs from PRNSTAT_VERSION_STRING {string}"
              for v in dotted if v != string]
    found += [f"version {v} differs from the header's {major},{minor},{patch},{tweak}"
              for v in commas if v != f"{major},{minor},{patch},{tweak}"]
    found += [f"find_package asks for major version {v}, the header's is {major}"
              for v in re.findall(r"find_package\(prnstat (\d+)", guide) if int(v) != major]

    exports = section(guide, "3. ")
    rows = [(name, int(ordinal), int(popped))
            for ordinal, name, popped in EXPORT_ROW.findall(exports)]
    if rows != facts["exports"]:
        found.append(f"the export table {rows} differs from prnstat.def {facts['exports']}")
    ordinals = [ordinal for _, ordinal, _ in facts["exports"]]
    ranges = re.findall(r"ordinals (\d+) to (\d+)", guide)
    if not ranges:
        found.append("the guide names no ordinal range")
    found += [f"ordinals {low} to {high} differ from prnstat.def's {min(ordinals)} to {max(ordinals)}"
              for low, high in ranges if (int(low), int(high)) != (min(ordinals), max(ordinals))]

    results = [(name, int(value), meaning.strip())
               for name, value, meaning in RESULT_ROW.findall(section(guide, "6. "))]
    if results != facts["results"]:
        found.append(f"the result table {results} differs from PRNSTAT_RESULT_CODES "
                     f"{facts['results']}")

    checked = section(guide, "10. ")
    lines = [(line_id, meaning.strip(), action.strip())
             for line_id, meaning, action in LINE_ID_ROW.findall(checked)]
    if lines != facts["lines"]:
        found.append(f"the table of line IDs {lines} differs from the checked module's "
                     f"{facts['lines']}")
    known = {line_id for line_id, _, _ in facts["lines"]}
    found += [f"an example line carries the line ID {line_id}, which the checked module has not"
              for line_id in LINE_ID_USED.findall(checked) if line_id not in known]
    return found


def record_differences(guide, header):
    """Fields of the record structures (reserved bytes aside) that the guide's
    section 4 does not name."""
    records = section(guide, "4. ")
    fields = struct_fields(header)
    return [f"the guide's section 4 does not name {structure}.{field}"
            for structure in RECORD_STRUCTURES for field in fields[structure]
            if not field.startswith("reserved") and not re.search(rf"\b{field}\b", records)]


def readme_differences(readme, presets):
    listed = PRESET_ROW.findall(section(readme, "Builds"))
    configured = [p["name"] for p in presets["configurePresets"] if not p.get("hidden")]
    found = [f"the README's preset table lists {name} twice"
             for name in sorted(set(listed)) if listed.count(name) > 1]
    found += [f"the README's preset table leaves out {name}"
              for name in configured if name not in listed]
    found += [f"the README's preset table lists {name}, which CMakePresets.json has not"
              for name in listed if name not in configured]
    return found


def help_text(statusdump, command):
    """What `statusdump COMMAND` prints, the program named as on Windows."""
    output = subprocess.run([statusdump, *command.split()], check=True, capture_output=True,
                            text=True).stdout
    return output.replace(statusdump, "statusdump.exe")


def help_differences(guide, statusdump):
    shown = {command: text for command, text in HELP_BLOCK.findall(guide)}
    found = [f"the guide shows no `statusdump.exe {command}`"
             for command in HELP_COMMANDS if command not in shown]
    found += [f"the guide's `statusdump.exe {command}` differs from what the tool prints"
              for command, text in shown.items() if text != help_text(statusdump, command)]
    return found


def decode_sample_differences(guide, statusdump):
    """The lines of the guide's decode sample that the tool does not print for
    that reply, in that order."""
    sample = DECODE_SAMPLE.search(guide)
    if sample is None:
        return ["the guide shows no sample of decode's text"]
    printed = subprocess.run([statusdump, "decode", sample[1]], check=True, capture_output=True,
                             text=True, cwd=ROOT).stdout.splitlines()
    found = []
    at = 0
    for line in (line[4:] for line in sample[0].splitlines()):
        if line.strip() == "...":
            continue
        if line in printed[at:]:
            at = printed.index(line, at) + 1
        else:
            found.append(f"the guide's decode sample shows {line.strip()!r}, which the tool "
                         "does not print there")
    return found


def with_help_written(guide, statusdump):
    """The guide with each help block it shows replaced by what the tool prints."""
    return HELP_BLOCK.sub(lambda match: f"```text\n> statusdump.exe {match[1]}\n"
                          f"{help_text(statusdump, match[1])}```", guide)


if __name__ == "__main__":
    import sys
    if sys.argv[1:2] != ["--write-help"] or len(sys.argv) != 3:
        sys.exit("usage: check_docs.py --write-help STATUSDUMP")
    GUIDE_PATH.write_text(with_help_written(GUIDE_PATH.read_text(), sys.argv[2]))
