"""What a PDB says of its image, read with llvm-pdbutil: the functions with
their addresses and sizes, the functions inlined into each, the source files of the line
tables and the PDB's identity (GUID and age). The image carries no symbol
table of its own: its names are here, where Windows debuggers read them.

Addresses are virtual addresses of the image as it lies at its preferred base.
"""
import pathlib
import re
import subprocess

import pefile

PDBUTIL = "llvm-pdbutil"


def _dump(pdb, *what):
    return subprocess.run([PDBUTIL, "dump", *what, str(pdb)], check=True, capture_output=True,
                          text=True).stdout


def _address(pe, section, offset):
    """The virtual address of SECTION:OFFSET (sections counted from 1)."""
    return (pe.OPTIONAL_HEADER.ImageBase + pe.sections[int(section) - 1].VirtualAddress
            + int(offset))


def procedures(pdb, pe):
    """[(name, start, end)] of every function the PDB describes with its code
    (the code the build compiled, with CodeView information), two of one name
    (template instances, say) each in its own entry."""
    found = []
    for m in re.finditer(r"S_[GL]PROC32(?:_ID)? \[size = \d+\] `([^`]*)`\s*\n\s*parent = \d+, "
                         r"end = \d+, addr = (\d+):(\d+), code size = (\d+)", _dump(pdb, "-symbols")):
        start = _address(pe, m.group(2), m.group(3))
        found.append((m.group(1), start, start + int(m.group(4))))
    return found


def functions(pdb, pe):
    """{name: (start, end)} of every function the PDB describes with its code,
    by name."""
    return {name: (start, end) for name, start, end in procedures(pdb, pe)}


def inlined_functions(pdb):
    """{function: {name, ...}} of the functions the PDB records as inlined
    into each function that has code of its own, at any depth."""
    found = {}
    current = None
    for line in _dump(pdb, "-symbols").splitlines():
        procedure = re.search(r"S_[GL]PROC32(?:_ID)? \[size = \d+\] `([^`]*)`", line)
        inlinee = re.search(r"inlinee = 0x[0-9A-F]+ \(([^)]*)\)", line)
        if procedure:
            current = found.setdefault(procedure.group(1), set())
        elif inlinee and current is not None:
            current.add(inlinee.group(1))
    return found


def line_files(pdb):
    """The source files that the line tables name, as they name them."""
    return set(re.findall(r"^(\S[^\n]*?) \((?:MD5|SHA1|SHA256|None)", _dump(pdb, "-l"), re.M))


def identity(pdb):
    """(GUID, age) of the PDB, the GUID as llvm-pdbutil prints it."""
    summary = _dump(pdb, "-summary")
    guid = re.search(r"GUID: \{([0-9A-F-]+)\}", summary).group(1)
    return guid, int(re.search(r"Age: (\d+)", summary).group(1))


def image_pdb_reference(image):
    """(file name, GUID, age) that the image's CodeView debug entry names."""
    pe = pefile.PE(str(image))
    entries = [d.entry for d in getattr(pe, "DIRECTORY_ENTRY_DEBUG", [])
               if d.struct.Type == pefile.DEBUG_TYPE["IMAGE_DEBUG_TYPE_CODEVIEW"]]
    if len(entries) != 1:
        return None
    entry = entries[0]  # pefile names the GUID's parts Signature_Data1 ... 6
    guid = (f"{entry.Signature_Data1:08X}-{entry.Signature_Data2:04X}-"
            f"{entry.Signature_Data3:04X}-{entry.Signature_Data4:02X}{entry.Signature_Data5:02X}-"
            f"{entry.Signature_Data6.hex().upper()}")
    return entry.PdbFileName.rstrip(b"\0").decode(), guid, entry.Age


def disassembled_functions(image, objdump):
    """{name: (start, end, listing)} for every function that the PDB beside
    IMAGE describes, each listing its instructions as OBJDUMP -d gives them."""
    listing = subprocess.run([objdump, "-d", "--no-show-raw-insn", str(image)],
                             check=True, capture_output=True, text=True).stdout
    instructions = [(int(m.group(1), 16), m.group(0))
                    for m in re.finditer(r"^\s*([0-9a-f]+):\t.*$", listing, re.M)]
    pdb = pathlib.Path(image).with_suffix(".pdb")
    found = {}
    for name, (start, end) in functions(pdb, pefile.PE(str(image))).items():
        text = "\n".join(line for address, line in instructions if start <= address < end)
        found[name] = (start, end, text)
    return found
