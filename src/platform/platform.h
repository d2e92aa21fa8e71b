// The few Windows names the module needs. Windows builds take them from
// <windows.h>; Linux builds get equivalents of the same meaning.
#pragma once

#include <cstdint>

#include "prnstat.h"

#if defined(_WIN32)
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#else
#define WINAPI PRNSTAT_CALL
using BOOL = int;
using DWORD = std::uint32_t;
using LPVOID = void*;
using HINSTANCE = struct HINSTANCE__*;
inline constexpr BOOL TRUE = 1;
inline constexpr BOOL FALSE = 0;
inline constexpr DWORD DLL_PROCESS_DETACH = 0;
inline constexpr DWORD DLL_PROCESS_ATTACH = 1;
inline constexpr DWORD DLL_THREAD_ATTACH = 2;
inline constexpr DWORD DLL_THREAD_DETACH = 3;
#endif

#if defined(_WIN32)
namespace prnstat {
// The stack protector's guard until the entry routine seeds it, as the image
// file holds it; a seed never takes this value.
inline constexpr std::uint32_t kUnseededStackGuard = 0xBB40E64Eu;
}  // namespace prnstat
#endif

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) noexcept;
