// The checked DLL's entry routine, in place of the shipped one: the module's
// part first, then, at unload, the report of the records the host never
// released.
#include "checked/checked_blocks.h"
#include "checked/checked_exports.h"
#include "interface/module_entry.h"
#include "platform/stack_protect.h"

// Keeps no guard copy of its own: the module's part changes the guard.
extern "C" PRNSTAT_NO_STACK_PROTECT BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason,
                                                        LPVOID reserved) noexcept {
  prnstat::EnterModule(instance, reason);
  if (reason == DLL_PROCESS_DETACH) {
    prnstat::checked::ReportRecordsAtUnload();
    if (reserved == nullptr) prnstat::checked::EmptyQuarantine();  // unloaded, not process exit
  }
  return TRUE;
}

#if !defined(_WIN32)
// Elsewhere no loader calls the entry routine: the report at unload, and the
// release of the quarantine, run as the library is unloaded.
[[gnu::destructor]] static void UnloadChecked() noexcept {
  DllMain(nullptr, DLL_PROCESS_DETACH, nullptr);
}
#endif
