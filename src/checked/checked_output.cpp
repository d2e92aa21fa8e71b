// Where the checked build's lines go: on Windows, to the debugger's output
// window (OutputDebugStringA), with a break into the debugger after each when
// the environment has PRNSTAT_BREAK=1 and one is attached; elsewhere, to
// standard error. And the break as record N is made that PRNSTAT_BREAK_ON=N
// asks for (Windows, with a debugger attached).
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

// PRNSTAT_BREAK_ON as a record number; 0 (no record has it) when it is not
// set or not a number from 1 to 4294967295.
std::uint32_t RecordToBreakOn() noexcept {
  char value[12] = {};
  const DWORD length = GetEnvironmentVariableA("PRNSTAT_BREAK_ON", value, sizeof value);
  if (length == 0 || length >= sizeof value) return 0;
  std::uint64_t number = 0;
  for (DWORD i = 0; i < length; ++i) {
    if (value[i] < '0' || value[i] > '9') return 0;
    number = number * 10 + static_cast<std::uint64_t>(value[i] - '0');
  }
  return number <= 0xFFFFFFFFu ? static_cast<std::uint32_t>(number) : 0;
}
}  // namespace

void EmitLine(const char* line) noexcept {
  OutputDebugStringA(line);
  if (BreakRequested() && IsDebuggerPresent()) DebugBreak();
}

void BreakIfRecordAsked(std::uint32_t number) noexcept {
  // Read at each record, as PRNSTAT_BREAK is at each line: the host may set
  // it while it runs.
  if (number == RecordToBreakOn() && IsDebuggerPresent()) DebugBreak();
}
#else
void EmitLine(const char* line) noexcept {
  std::fputs(line, stderr);
}

// No debugger to break into: the checked library outside Windows is the
// tests'.
void BreakIfRecordAsked(std::uint32_t /*number*/) noexcept {}
#endif

}  // namespace prnstat::checked
