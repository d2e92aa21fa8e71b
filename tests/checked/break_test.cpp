// The checked prnstat.dll's breaks into a debugger (Windows only): after a
// line when PRNSTAT_BREAK=1 asks for it, and as record N is made when
// PRNSTAT_BREAK_ON=N does, each only with a debugger attached. Each case runs
// in a child process, as the misuse rows do (child_lines.h).
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <winternl.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "checked/child_lines.h"
#include "prnstat.h"
#include "support/case_name.h"
#include "support/loaded_module.h"
#include "support/module_exports.h"
#include "support/reply_builders.h"

#if !defined(PRNSTAT_MODULE_PATH)
#error "PRNSTAT_MODULE_PATH must be defined"
#endif

namespace prnstat::test {
namespace {

PRNSTAT_PRINT_ROWS_BY_NAME

// A debugger attached to the child, as far as the module can tell: the flag
// IsDebuggerPresent reads is set, and a vectored handler takes each break, as
// a debugger would, counts it and steps over it. The lines still reach the
// monitor: a handler that takes a debug string as a debugger does, and lets
// the sender go on, ends the process under Wine's WoW64.
class StandInDebugger {
 public:
  // The process environment block, from the thread's own block (fs:0x30 on
  // x86, gs:0x60 on x64).
  static PEB* Peb() {
    PEB* peb = nullptr;
#if defined(__x86_64__)
    asm("movq %%gs:0x60, %0" : "=r"(peb));
#else
    asm("movl %%fs:0x30, %0" : "=r"(peb));
#endif
    return peb;
  }

  StandInDebugger() : handler_(AddVectoredExceptionHandler(1, &OnBreak)) {
    breaks = 0;
    Peb()->BeingDebugged = TRUE;
  }
  ~StandInDebugger() {
    Peb()->BeingDebugged = FALSE;
    RemoveVectoredExceptionHandler(handler_);
  }
  StandInDebugger(const StandInDebugger&) = delete;
  StandInDebugger& operator=(const StandInDebugger&) = delete;

  // The breaks it took so far.
  int Breaks() const {
    return breaks;
  }

 private:
  static LONG CALLBACK OnBreak(EXCEPTION_POINTERS* exception) {
    if (exception->ExceptionRecord->ExceptionCode != EXCEPTION_BREAKPOINT) {
      return EXCEPTION_CONTINUE_SEARCH;
    }
    ++breaks;
    CONTEXT& context = *exception->ContextRecord;
#if defined(__x86_64__)
    DWORD64& next = context.Rip;
#else
    DWORD& next = context.Eip;
#endif
    if (*reinterpret_cast<const std::uint8_t*>(next) == 0xCC) ++next;
    return EXCEPTION_CONTINUE_EXECUTION;
  }

  static inline int breaks = 0;
  PVOID handler_;
};

// PRNSTAT_BREAK=1 in the host's environment: the module breaks into an
// attached debugger right after each line; with another value, or none, or
// no debugger attached, it does not break (the misuse rows run without it). Each case runs in a
// child, under a debugger of this program or only the monitor, which makes one misusing call and
// then sends a last line of its own: a break with no debugger to take it ends the child before that
// line.
struct BreakCase {
  const char* name;
  const char* setting;  // PRNSTAT_BREAK=..., or null for none
  bool debugger;        // a debugger attached
  bool breaks;          // the module breaks after its line
};

const BreakCase kBreakCases[] = {
    {"SetTo1WithADebugger", "PRNSTAT_BREAK=1", true, true},
    {"SetTo1WithoutADebugger", "PRNSTAT_BREAK=1", false, false},
    {"SetTo0WithADebugger", "PRNSTAT_BREAK=0", true, false},
    {"SetTo10WithADebugger", "PRNSTAT_BREAK=10", true, false},
    {"SetToYesWithADebugger", "PRNSTAT_BREAK=yes", true, false},
    {"UnsetWithADebugger", nullptr, true, false},
};

constexpr const char* kBreakLine = "prnstat-test: the debugger took a break";
constexpr const char* kDoneLine = "prnstat-test: done";

// Wine's WoW64 mode cannot take a 32-bit process past a break with no real
// debugger attached: the process ends at the break. Elsewhere (Windows, Wine
// with its 32-bit loader) the stand-in debugger steps over it.
bool BreakEndsTheProcess() {
  BOOL wow64 = FALSE;
  const HMODULE ntdll = GetModuleHandleA("ntdll.dll");
  return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr &&
         IsWow64Process(GetCurrentProcess(), &wow64) && wow64;
}

// The current test in a child, with `setting` ("NAME=value") in its
// environment, or none.
ChildLines RunWithSetting(const char* setting) {
  std::vector<std::string> environment;
  if (setting != nullptr) environment.emplace_back(setting);
  return RunCurrentTestInChild(environment);
}

class CheckedModuleBreakTest : public ::testing::TestWithParam<BreakCase> {};

TEST_P(CheckedModuleBreakTest, BreaksOnlyWhenAskedAndADebuggerIsAttached) {
  const BreakCase& test = GetParam();
  if (!InChild()) {
    const ChildLines child = RunWithSetting(test.setting);
    ASSERT_TRUE(child.ran);
    const std::vector<std::string>& seen = child.lines;
    std::vector<std::string> expected = {
        "prnstat: [null-argument] DeleteStatusInfo: record is null"};
    if (test.breaks && BreakEndsTheProcess()) {
      EXPECT_EQ(Gists(seen), Gists(expected)) << "the child ends at the break, after the line";
      return;
    }
    if (test.breaks) expected.emplace_back(kBreakLine);
    expected.emplace_back(kDoneLine);
    EXPECT_EQ(Gists(seen), Gists(expected)) << "the child's lines after its start";
    EXPECT_EQ(child.exitCode, 0u) << "the child failed (its output is above)";
    return;
  }
  const LoadedModule module(PRNSTAT_MODULE_PATH);
  ASSERT_TRUE(module.Loaded()) << PRNSTAT_MODULE_PATH << ": " << module.Error();
  Exports dll;
  ASSERT_EQ(FindExports(module, dll), "");
  SendStartLine();
  int breaks = 0;
  {
    std::optional<StandInDebugger> debugger;
    if (test.debugger) debugger.emplace();
    EXPECT_EQ(dll.DeleteStatusInfo(nullptr), ERR_BAD_PARAM);
    if (debugger) breaks = debugger->Breaks();
  }
  for (int i = 0; i < breaks; ++i) SendLine(kBreakLine);
  SendLine(kDoneLine);
}

INSTANTIATE_TEST_SUITE_P(Break, CheckedModuleBreakTest, ::testing::ValuesIn(kBreakCases),
                         CaseName{});

// PRNSTAT_BREAK_ON=N: the module breaks into an attached debugger as it
// makes its Nth record, and not otherwise. The child makes three records,
// saying so after each, then says where the stand-in debugger took a break.
struct BreakOnCase {
  const char* name;
  const char* setting;
  bool debugger;
  int breaksAt;  // the record made when it breaks, or 0
};

const BreakOnCase kBreakOnCases[] = {
    {"Record2WithADebugger", "PRNSTAT_BREAK_ON=2", true, 2},
    {"Record2WithoutADebugger", "PRNSTAT_BREAK_ON=2", false, 0},
    {"Record7WithADebugger", "PRNSTAT_BREAK_ON=7", true, 0},
    {"NotANumberWithADebugger", "PRNSTAT_BREAK_ON=2x", true, 0},
    {"UnsetWithADebugger", nullptr, true, 0},
};

std::string MadeLine(int number) {
  return "prnstat-test: made record " + std::to_string(number);
}

class CheckedModuleBreakOnTest : public ::testing::TestWithParam<BreakOnCase> {};

TEST_P(CheckedModuleBreakOnTest, BreaksAsTheRecordItNamesIsMade) {
  const BreakOnCase& test = GetParam();
  constexpr int kRecords = 3;
  if (!InChild()) {
    const ChildLines child = RunWithSetting(test.setting);
    ASSERT_TRUE(child.ran);
    const std::vector<std::string>& seen = child.lines;
    std::vector<std::string> expected;
    const bool ended = test.breaksAt != 0 && BreakEndsTheProcess();
    for (int n = 1; n <= kRecords && !(ended && n == test.breaksAt); ++n) {
      expected.push_back(MadeLine(n));
    }
    if (!ended) {
      if (test.breaksAt != 0) {
        expected.push_back(std::string(kBreakLine) + " at record " + std::to_string(test.breaksAt));
      }
      expected.emplace_back(kDoneLine);
    }
    EXPECT_EQ(seen, expected) << "the child's lines after its start";
    if (!ended) EXPECT_EQ(child.exitCode, 0u) << "the child failed (its output is above)";
    return;
  }
  const LoadedModule module(PRNSTAT_MODULE_PATH);
  ASSERT_TRUE(module.Loaded()) << PRNSTAT_MODULE_PATH << ": " << module.Error();
  Exports dll;
  ASSERT_EQ(FindExports(module, dll), "");
  const Bytes reply = ZkrImage().Encode();
  SendStartLine();
  std::vector<int> breaksAt;
  {
    std::optional<StandInDebugger> debugger;
    if (test.debugger) debugger.emplace();
    for (int n = 1; n <= kRecords; ++n) {
      const int before = debugger ? debugger->Breaks() : 0;
      StatusInfo* record = nullptr;
      EXPECT_EQ(dll.CreateStatusInfo(&record, reply.data(),
                                     static_cast<std::uint32_t>(reply.size()), 0, PRNSTAT_FORM_ZKR),
                RESULT_OK);
      dll.DeleteStatusInfo(record);
      if (debugger && debugger->Breaks() > before) breaksAt.push_back(n);
      SendLine(MadeLine(n));
    }
  }
  for (const int n : breaksAt) {
    SendLine(std::string(kBreakLine) + " at record " + std::to_string(n));
  }
  SendLine(kDoneLine);
}

INSTANTIATE_TEST_SUITE_P(BreakOn, CheckedModuleBreakOnTest, ::testing::ValuesIn(kBreakOnCases),
                         CaseName{});

}  // namespace
}  // namespace prnstat::test
