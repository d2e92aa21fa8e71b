// The stack protector's runtime for the Windows module: the guard word that
// the protected functions (built with -fstack-protector-strong) keep a copy
// of below their return address, and the routine they call when that copy
// has changed on the way out.
//
// The toolchain's own runtime seeds the guard from a constructor that loads
// the system's crypto provider (advapi32, bcrypt, rsaenh and what they
// bring), inside the loader lock, and reports a failure on a terminal. The
// module needs neither: the entry routine seeds the guard from values at
// hand, as the platform's compilers seed their stack cookie, and a failed
// check ends the process at once.
#include <cstdint>

#include "interface/module_entry.h"
#include "platform/platform.h"
#include "platform/stack_protect.h"

extern "C" {
// The names the compiler's protector code uses. Until the entry routine
// seeds it (and in test programs that link the module's objects, where no
// entry routine runs) the guard holds a fixed value that is not zero.
// Marked used: the references to them appear only when the code is made,
// after link-time optimisation has decided what is kept.
// NOLINTNEXTLINE(bugprone-reserved-identifier,cppcoreguidelines-avoid-non-const-global-variables)
[[gnu::used]] std::uintptr_t __stack_chk_guard = prnstat::kUnseededStackGuard;
// NOLINTNEXTLINE(bugprone-reserved-identifier)
[[gnu::used, noreturn]] void __stack_chk_fail();
}

namespace prnstat {

// Runs before any protected function of the module has a frame, and keeps
// no guard copy of its own: the guard changes under it.
PRNSTAT_NO_STACK_PROTECT void SeedStackGuard() noexcept {
  FILETIME time{};
  GetSystemTimeAsFileTime(&time);
  LARGE_INTEGER counter{};
  QueryPerformanceCounter(&counter);
  std::uintptr_t seed = time.dwLowDateTime ^ time.dwHighDateTime;
  seed ^= GetCurrentProcessId();
  seed ^= GetCurrentThreadId() << 16;
  seed ^= GetTickCount();
  seed ^= counter.LowPart ^ static_cast<std::uintptr_t>(counter.HighPart);
  seed ^= reinterpret_cast<std::uintptr_t>(&seed);  // where this thread's stack lies
  // Never zero, never the fixed value a reader of the image knows.
  if (seed == 0 || seed == kUnseededStackGuard) seed ^= 0x4711u;
  __stack_chk_guard = seed;
}

}  // namespace prnstat

// A protected function's frame was overwritten: nothing in it, its caller's
// frames included, is to be trusted, so nothing more runs and nothing is
// written. Fail-fast ends the process at once, past every exception handler;
// where the system lacks it, the process is ended with the same status.
[[gnu::used, noreturn]] void __stack_chk_fail() {
  if (IsProcessorFeaturePresent(PF_FASTFAIL_AVAILABLE)) {
    asm volatile("int $0x29" : : "c"(FAST_FAIL_STACK_COOKIE_CHECK_FAILURE) : "memory");
  }
  TerminateProcess(GetCurrentProcess(), STATUS_STACK_BUFFER_OVERRUN);
  __builtin_trap();
}
