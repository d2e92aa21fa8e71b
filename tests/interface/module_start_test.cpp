// The module's start and its stack protector, each seen from a fresh process
// (start_probe.cpp): loading prnstat.dll brings in no other module, its start
// seeds the stack guard anew in each process, and a protected frame that was
// overwritten ends the process at once.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#if !defined(PRNSTAT_MODULE_PATH) || !defined(PRNSTAT_START_PROBE)
#error "PRNSTAT_MODULE_PATH and PRNSTAT_START_PROBE must be defined"
#endif

namespace prnstat::test {
namespace {

struct ProbeRun {
  DWORD exitCode;
  std::string output;  // standard output
};

// Runs the probe with `arguments` and waits for it to end.
ProbeRun RunProbe(const std::string& arguments) {
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE read = nullptr;
  HANDLE write = nullptr;
  EXPECT_TRUE(CreatePipe(&read, &write, &inherit, 0));
  SetHandleInformation(read, HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = write;
  startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  std::string commandLine = std::string(PRNSTAT_START_PROBE) + " " + arguments;
  PROCESS_INFORMATION process{};
  const BOOL started = CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0,
                                      nullptr, nullptr, &startup, &process);
  CloseHandle(write);
  ProbeRun run{~DWORD{0}, {}};
  if (!started) {
    ADD_FAILURE() << "CreateProcess " << commandLine << ": error " << GetLastError();
    CloseHandle(read);
    return run;
  }
  char buffer[256];
  DWORD got = 0;
  while (ReadFile(read, buffer, sizeof buffer, &got, nullptr) && got > 0) {
    run.output.append(buffer, got);
  }
  WaitForSingleObject(process.hProcess, INFINITE);
  GetExitCodeProcess(process.hProcess, &run.exitCode);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  CloseHandle(read);
  return run;
}

TEST(ModuleStartTest, LoadingTheModuleBringsInNoOtherModule) {
  // The probe has the module's imports (KERNEL32.dll, msvcrt.dll) loaded
  // already: loading the module adds the module alone.
  const ProbeRun run = RunProbe(std::string("loads ") + PRNSTAT_MODULE_PATH);
  EXPECT_EQ(run.exitCode, 0u);
  std::string lines = run.output;
  std::erase(lines, '\r');
  EXPECT_EQ(lines, "prnstat.dll\n") << "loading prnstat.dll loaded these modules";
}

// The guard as the module's start left it, in a fresh process; the probe
// fails when it is still the value the file holds.
std::string LoadedGuard() {
  const ProbeRun run = RunProbe(std::string("guard ") + PRNSTAT_MODULE_PATH);
  EXPECT_EQ(run.exitCode, 0u) << "3: the guard was not seeded; 1: not found (" << run.output << ")";
  std::string value = run.output;
  std::erase(value, '\r');
  std::erase(value, '\n');
  return value;
}

TEST(ModuleStartTest, TheStartSeedsTheStackGuardAnewInEachProcess) {
  // A guard left at the value every copy of the file holds protects nothing.
  const std::string first = LoadedGuard();
  const std::string second = LoadedGuard();
  EXPECT_EQ(first.size(), 8u) << first;
  EXPECT_NE(first, "00000000");
  EXPECT_NE(first, second) << "two processes were given the same guard";
}

TEST(ModuleStartTest, AnOverwrittenStackGuardEndsTheProcessAtOnce) {
  const ProbeRun within = RunProbe("overrun 8");
  EXPECT_EQ(within.exitCode, 0u);
  EXPECT_NE(within.output.find("returned"), std::string::npos);

  const ProbeRun over = RunProbe("overrun 64");
  // Under qemu-i386 the fail-fast trap reaches Wine as a fault it does not
  // recognise, and the status is qemu's. That the process ends there, before
  // its own line, holds both ways.
  EXPECT_EQ(over.output.find("returned"), std::string::npos)
      << "the process ran on after the check failed";
  if (std::getenv("PRNSTAT_WINE_EMULATED") == nullptr) {
    EXPECT_EQ(over.exitCode, static_cast<DWORD>(STATUS_STACK_BUFFER_OVERRUN));
    EXPECT_EQ(over.output, "");
  }
}

}  // namespace
}  // namespace prnstat::test
