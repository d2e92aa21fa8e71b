#include "interface/module_entry.h"

#include "platform/stack_protect.h"

namespace prnstat {
namespace {
HINSTANCE moduleInstance = nullptr;
}  // namespace

HINSTANCE ModuleInstance() noexcept {
  return moduleInstance;
}

// Keeps no guard copy of its own: it changes the guard.
PRNSTAT_NO_STACK_PROTECT void EnterModule(HINSTANCE instance, DWORD reason) noexcept {
  if (reason == DLL_PROCESS_ATTACH) {
#if defined(_WIN32)
    SeedStackGuard();
#endif
    moduleInstance = instance;
  }
}

}  // namespace prnstat
