// Where the checked build's lines go: on Windows, to the debugger's output
// window (OutputDebugStringA), with a break into the debugger after each when
// the environment has PRNSTAT_BREAK=1 and one is attached; elsewhere, to
// standard error.
#include "checked/checked_line.h"
#include "platform/platform.h"

#if !defined(_WIN32)
#include <cstdio>
#endif

namespace prnstat::checked {

#if defined(_WIN32)
namespace {
bool BreakRequested() noexcept {
  char value[4] = {};
  const DWORD length = GetEnvironmentVariableA("PRNSTAT_BREAK", value, sizeof value);
  return length == 1 && value[0] == '1';
}
}  // namespace

void EmitLine(const char* line) noexcept {
  OutputDebugStringA(line);
  if (BreakRequested() && IsDebuggerPresent()) DebugBreak();
}
#else
void EmitLine(const char* line) noexcept {
  std::fputs(line, stderr);
}
#endif

}  // namespace prnstat::checked
