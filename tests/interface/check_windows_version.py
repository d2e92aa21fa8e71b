#!/usr/bin/python3
"""Checks the oldest Windows that each shipped binary runs on: its header
gives one version as both its operating-system and its subsystem version,
the host guide names that Windows for the binary's file name, and every
function it imports was there by then, by the table below of the versions
that brought each.
Usage: check_windows_version.py GUIDE IMAGE...
"""
import pathlib
import re
import sys
import unittest

import pefile

GUIDE = " ".join(pathlib.Path(sys.argv[1]).read_text().split())
IMAGES = sys.argv[2:]
# The module itself, which statusdump.exe imports: the same SDK's.
OWN_DLLS = {"prnstat.dll"}

WINDOWS = {(3, 10): "Windows NT 3.1", (4, 0): "Windows NT 4.0", (5, 0): "Windows 2000",
           (5, 1): "Windows XP", (6, 0): "Windows Vista", (6, 1): "Windows 7",
           (6, 2): "Windows 8", (5, 2): "Windows XP x64 Edition"}
# The Windows version that first had each function, for every function the
# shipped binaries import (their own code, the C runtime's start-up code and,
# for statusdump.exe, libstdc++ and winpthreads). msvcrt.dll is a part of
# Windows from Windows 2000 on. Where the function's documentation gives
# Windows 2000 as its oldest, Windows 2000 stands here.
NT31, NT4, W2K, XP, VISTA = (3, 10), (4, 0), (5, 0), (5, 1), (6, 0)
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
        "ReleaseSRWLockShared": VISTA, "GetTickCount64": VISTA,
        "AddVectoredExceptionHandler": XP, "RemoveVectoredExceptionHandler": XP,
        **{name: W2K for name in (
            "CloseHandle", "CreateEventA", "CreateFileW", "CreateHardLinkW", "CreateSemaphoreA",
            "DeleteFileW", "DuplicateHandle", "FindFirstVolumeW", "FindNextVolumeW",
            "FindVolumeClose", "FormatMessageA", "GetCurrentThread", "GetDiskFreeSpaceExW",
            "GetFileAttributesW", "GetFileInformationByHandle", "GetFileSizeEx", "GetFileType",
            "GetFullPathNameW", "GetHandleInformation", "GetModuleFileNameA", "GetModuleHandleW",
            "GetProcessAffinityMask", "GetStartupInfoA", "GetTempPathW", "GetThreadContext",
            "GetThreadPriority", "GetVolumeInformationW", "IsDBCSLeadByteEx", "LoadLibraryW",
            "LocalFree", "MoveFileExW", "MultiByteToWideChar", "OpenProcess", "RaiseException",
            "ReleaseSemaphore", "RemoveDirectoryW", "ResetEvent", "ResumeThread", "SetEndOfFile",
            "SetEvent", "SetFilePointer", "SetProcessAffinityMask", "SetThreadContext",
            "SetThreadPriority", "SetUnhandledExceptionFilter", "SuspendThread",
            "WaitForMultipleObjects", "WaitForSingleObject", "WideCharToMultiByte")},
    },
    "advapi32.dll": {name: W2K for name in (
        "CryptAcquireContextA", "CryptGenRandom", "CryptReleaseContext")},
    "version.dll": {name: W2K for name in (
        "GetFileVersionInfoA", "GetFileVersionInfoSizeA", "VerQueryValueA")},
    "msvcrt.dll": {name: W2K for name in (
        "__dllonexit", "__iob_func", "_amsg_exit", "_errno", "_initterm", "_iob", "_lock",
        "_onexit", "_unlock", "abort", "calloc", "fprintf", "fputc", "free", "fwrite", "malloc",
        "memcmp", "memcpy", "memmove", "memset", "realloc", "snprintf", "_snprintf", "strlen",
        "strncmp", "vfprintf",
        "__getmainargs", "__initenv", "__mb_cur_max", "__p__acmdln", "__p__commode",
        "__p__fmode", "__set_app_type", "__setusermatherr", "_beginthreadex", "_cexit", "_close",
        "_endthreadex", "_exit", "_fdopen", "_filelengthi64", "_fileno", "_findclose",
        "_get_osfhandle", "_lseeki64", "_open", "_read", "_setjmp3", "_setmode", "_strdup",
        "_telli64", "_ultoa", "_wchdir", "_wchmod", "_wfindfirst", "_wfindnext", "_wfopen",
        "_wfullpath", "_wgetcwd", "_wmkdir", "_wopen", "_write", "_wutime", "atoi", "exit",
        "fclose", "fflush", "fgetpos", "fopen", "fputs", "fread", "fsetpos", "getc", "getenv",
        "getwc", "islower", "isspace", "isupper", "iswctype", "localeconv", "longjmp", "memchr",
        "printf", "putc", "putwc", "setlocale", "setvbuf", "signal", "strchr", "strcmp",
        "strcoll", "strerror", "strftime", "strxfrm", "tolower", "towlower", "towupper",
        "ungetc", "ungetwc", "wcscat", "wcscmp", "wcscoll", "wcscpy", "wcsftime", "wcslen",
        "wcsxfrm")},
}
# The 64-bit file functions came with Windows XP's msvcrt.dll.
IMPORTED_SINCE["msvcrt.dll"].update({"_fstat64": XP, "_wstat64": XP})
# What only x64 binaries import (the unwinder of x64 exceptions, the x64 C
# runtime's own entries) came with the first x64 Windows.
XP64 = (5, 2)
IMPORTED_SINCE["kernel32.dll"].update({name: XP64 for name in (
    "RtlCaptureContext", "RtlLookupFunctionEntry", "RtlUnwindEx", "RtlVirtualUnwind",
    "__C_specific_handler")})
IMPORTED_SINCE["msvcrt.dll"].update({name: XP64 for name in (
    "___lc_codepage_func", "___mb_cur_max_func", "_acmdln", "_commode", "_fmode", "_setjmp",
    "_wfindfirst64", "_wfindnext64", "_wutime64")})


def header_version(pe):
    header = pe.OPTIONAL_HEADER
    return ((header.MajorOperatingSystemVersion, header.MinorOperatingSystemVersion),
            (header.MajorSubsystemVersion, header.MinorSubsystemVersion))


class WindowsVersionTest(unittest.TestCase):
    def test_each_binary_states_one_version_the_guide_names(self):
        for image in IMAGES:
            name = pathlib.Path(image).name
            with self.subTest(image=image):
                pe = pefile.PE(image)
                system, subsystem = header_version(pe)
                self.assertEqual(system, subsystem)
                self.assertIn(system, WINDOWS)
                # The x64 binaries have a sentence of their own.
                x64 = pe.FILE_HEADER.Machine == pefile.MACHINE_TYPE["IMAGE_FILE_MACHINE_AMD64"]
                kind = " for x64" if x64 else ""
                stated = re.search(rf"`{re.escape(name)}`{kind} (?:loads|runs) on "
                                   r"(Windows [^(]+?) \((\d+)\.(\d+)\)", GUIDE)
                self.assertIsNotNone(stated, f"the guide states no oldest Windows for {name}")
                self.assertEqual((stated.group(1), (int(stated.group(2)), int(stated.group(3)))),
                                 (WINDOWS[system], system))

    def test_every_import_was_there_in_that_version(self):
        for image in IMAGES:
            pe = pefile.PE(image)
            oldest, _ = header_version(pe)
            for entry in pe.DIRECTORY_ENTRY_IMPORT:
                library = entry.dll.decode().lower()
                if library in OWN_DLLS:
                    continue
                for function in entry.imports:
                    name = function.name.decode() if function.name else f"#{function.ordinal}"
                    with self.subTest(image=image, function=f"{library}!{name}"):
                        since = IMPORTED_SINCE.get(library, {}).get(name)
                        self.assertIsNotNone(since, "not in the table: look it up and add it")
                        self.assertLessEqual(since, oldest,
                                             f"came with {WINDOWS.get(since, since)}")


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"])
