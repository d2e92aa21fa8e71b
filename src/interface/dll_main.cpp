// The shipped DLL's entry routine: the module's part (module_entry.h) and
// nothing more; it loads nothing and never refuses to load.
#include "interface/module_entry.h"
#include "platform/stack_protect.h"

// Keeps no guard copy of its own: the module's part changes the guard.
extern "C" PRNSTAT_NO_STACK_PROTECT BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason,
                                                        LPVOID /*reserved*/) noexcept {
  prnstat::EnterModule(instance, reason);
  return TRUE;
}
