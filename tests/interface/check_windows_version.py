#!/usr/bin/python3
"""Checks the oldest Windows that each DLL loads on: its header gives one
version as both its operating-system and its subsystem version, the host
guide names that Windows, and every function the DLL imports was there by
then, by the table below of the versions that brought each.
Usage: check_windows_version.py GUIDE DLL...
"""
import pathlib
import re
import sys
import unittest

import pefile

GUIDE = pathlib.Path(sys.argv[1]).read_text()
DLLS = sys.argv[2:]

WINDOWS = {(3, 10): "Windows NT 3.1", (4, 0): "Windows NT 4.0", (5, 0): "Windows 2000",
           (5, 1): "Windows XP", (6, 0): "Windows Vista", (6, 1): "Windows 7",
           (6, 2): "Windows 8"}
# The Windows version that first had each function, for every function the
# module's DLLs import (their own code and the C runtime's start-up code).
# msvcrt.dll is a part of Windows from Windows 2000 on.
NT31, NT4, W2K, VISTA = (3, 10), (4, 0), (5, 0), (6, 0)
IMPORTED_SINCE = {
    "kernel32.dll": {
        "DebugBreak": NT31, "DeleteCriticalSection": NT31, "EnterCriticalSection": NT31,
        "FreeLibrary": NT31, "GetCurrentProcess": NT31, "GetCurrentProcessId": NT31,
        "GetCurrentThreadId": NT31, "GetEnvironmentVariableA": NT31, "GetLastError": NT31,
        "GetModuleHandleA": NT31, "GetProcAddress": NT31, "GetSystemTimeAsFileTime": NT31,
        "GetTickCount": NT31, "InitializeCriticalSection": NT31, "IsDebuggerPresent": NT4,
        "IsProcessorFeaturePresent": NT4, "LeaveCriticalSection": NT31, "LoadLibraryA": NT31,
        "OutputDebugStringA": NT31, "QueryPerformanceCounter": NT31, "SetLastError": NT31,
        "Sleep": NT31, "TerminateProcess": NT31, "TlsAlloc": NT31, "TlsFree": NT31,
        "TlsGetValue": NT31, "TlsSetValue": NT31, "TryEnterCriticalSection": NT4,
        "VirtualProtect": NT31, "VirtualQuery": NT31,
        "AcquireSRWLockExclusive": VISTA, "ReleaseSRWLockExclusive": VISTA,
        "InitializeSRWLock": VISTA, "AcquireSRWLockShared": VISTA,
        "ReleaseSRWLockShared": VISTA,
    },
    "msvcrt.dll": {name: W2K for name in (
        "__dllonexit", "__iob_func", "_amsg_exit", "_errno", "_initterm", "_iob", "_lock",
        "_onexit", "_unlock", "abort", "calloc", "fprintf", "fputc", "free", "fwrite", "malloc",
        "memcmp", "memcpy", "memmove", "memset", "realloc", "snprintf", "_snprintf", "strlen",
        "strncmp", "vfprintf")},
}


def header_version(pe):
    header = pe.OPTIONAL_HEADER
    return ((header.MajorOperatingSystemVersion, header.MinorOperatingSystemVersion),
            (header.MajorSubsystemVersion, header.MinorSubsystemVersion))


class WindowsVersionTest(unittest.TestCase):
    def test_each_dll_states_one_version_the_guide_names(self):
        for dll in DLLS:
            with self.subTest(dll=dll):
                system, subsystem = header_version(pefile.PE(dll))
                self.assertEqual(system, subsystem)
                self.assertIn(system, WINDOWS)
                stated = re.search(r"loads on (Windows [^(]+?) \((\d+)\.(\d+)\)", GUIDE)
                self.assertIsNotNone(stated, "the guide states no oldest Windows")
                self.assertEqual((stated.group(1), (int(stated.group(2)), int(stated.group(3)))),
                                 (WINDOWS[system], system))

    def test_every_import_was_there_in_that_version(self):
        for dll in DLLS:
            pe = pefile.PE(dll)
            oldest, _ = header_version(pe)
            for entry in pe.DIRECTORY_ENTRY_IMPORT:
                library = entry.dll.decode().lower()
                for function in entry.imports:
                    name = function.name.decode() if function.name else f"#{function.ordinal}"
                    with self.subTest(dll=dll, function=f"{library}!{name}"):
                        since = IMPORTED_SINCE.get(library, {}).get(name)
                        self.assertIsNotNone(since, "not in the table: look it up and add it")
                        self.assertLessEqual(since, oldest,
                                             f"came with {WINDOWS.get(since, since)}")


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"])
