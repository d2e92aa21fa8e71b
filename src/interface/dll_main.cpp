// The library entry routine: seeds the stack protector's guard (Windows) and
// keeps the instance handle; it loads nothing and never refuses to load.
#include "interface/platform.h"
#include "record/stack_protect.h"

namespace prnstat {
namespace {
HINSTANCE moduleInstance = nullptr;
}  // namespace

HINSTANCE ModuleInstance() noexcept {
  return moduleInstance;
}
}  // namespace prnstat

// Keeps no guard copy of its own: it changes the guard.
extern "C" PRNSTAT_NO_STACK_PROTECT BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason,
                                                        LPVOID /*reserved*/) noexcept {
  if (reason == DLL_PROCESS_ATTACH) {
#if defined(_WIN32)
    prnstat::SeedStackGuard();
#endif
    prnstat::moduleInstance = instance;
  }
  return TRUE;
}
