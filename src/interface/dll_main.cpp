// The library entry routine: keeps the instance handle, never refuses to load.
#include "interface/platform.h"

namespace prnstat {
namespace {
HINSTANCE moduleInstance = nullptr;
}  // namespace

HINSTANCE ModuleInstance() noexcept {
  return moduleInstance;
}
}  // namespace prnstat

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID /*reserved*/) noexcept {
  if (reason == DLL_PROCESS_ATTACH) {
    prnstat::moduleInstance = instance;
  }
  return TRUE;
}
