// What the library entry routine does for the module: seeds the stack
// protector's guard (Windows) and keeps the instance handle. The shipped
// DLL's DllMain (dll_main.cpp) does only this; an entry routine that wraps
// the module calls it first.
#pragma once

#include "platform/platform.h"

namespace prnstat {

// The module's part of the entry routine, for every `reason` the platform
// gives it.
void EnterModule(HINSTANCE instance, DWORD reason) noexcept;

// The instance handle the platform gave the entry routine at process attach.
HINSTANCE ModuleInstance() noexcept;

#if defined(_WIN32)
// Seeds the stack protector's guard (stack_guard.cpp); EnterModule calls it
// first, at process attach.
void SeedStackGuard() noexcept;
#endif

}  // namespace prnstat
