// The library entry routine: seeds the stack protector's guard (Windows) and
// keeps the instance handle; it loads nothing and never refuses to load. The
// checked build also reports, at unload, the records the host never released.
#include "platform/platform.h"
#if defined(PRNSTAT_CHECKED)
#include "interface/checked_exports.h"
#include "record/checked_blocks.h"
#endif
#include "platform/stack_protect.h"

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
                                                        [[maybe_unused]] LPVOID reserved) noexcept {
  if (reason == DLL_PROCESS_ATTACH) {
#if defined(_WIN32)
    prnstat::SeedStackGuard();
#endif
    prnstat::moduleInstance = instance;
  }
#if defined(PRNSTAT_CHECKED)
  if (reason == DLL_PROCESS_DETACH) {
    prnstat::checked::ReportRecordsAtUnload();
    if (reserved == nullptr) prnstat::checked::EmptyQuarantine();  // unloaded, not process exit
  }
#endif
  return TRUE;
}

#if defined(PRNSTAT_CHECKED) && !defined(_WIN32)
// Elsewhere no loader calls the entry routine: the checked build's report at
// unload, and the release of its quarantine, run as the library is unloaded.
[[gnu::destructor]] static void UnloadChecked() noexcept {
  DllMain(nullptr, DLL_PROCESS_DETACH, nullptr);
}
#endif
