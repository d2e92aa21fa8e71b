// Whether this test program can run several threads side by side. Everywhere
// but under Wine emulated by qemu-i386 (scripts/wine-run.sh sets
// PRNSTAT_WINE_EMULATED there): that emulator crashes a Wine process whose
// threads run at once, whatever they do. Tests of concurrent threads run
// their threads one after another there; side by side wherever the CPU runs
// the code itself, as the Linux builds' thread tests (ThreadSanitizer among
// them) always do.
#pragma once

#include <cstdlib>

namespace prnstat::test {

inline bool ThreadsRunSideBySide() {
  const char* emulated = std::getenv("PRNSTAT_WINE_EMULATED");
  return emulated == nullptr || *emulated == '\0';
}

}  // namespace prnstat::test
