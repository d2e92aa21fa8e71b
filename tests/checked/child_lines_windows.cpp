// The child's lines on Windows: sent with OutputDebugStringA, read as a
// debugger's output window or a system-wide monitor reads them, through the
// DBWIN_BUFFER shared memory and its two events. One monitor may run on a
// machine at a time: the tests that use it hold one ctest resource lock.
#include "checked/child_lines.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <malloc.h>

#include <cstring>

namespace prnstat::test {
namespace {

constexpr DWORD kBufferSize = 4096;  // the sender's process id, then its text and a NUL

// Sets environment variables for the life of a scope: the child inherits them.
class ScopedEnvironment {
 public:
  explicit ScopedEnvironment(const std::vector<std::string>& entries) {
    for (const std::string& entry : entries) {
      const std::string name = entry.substr(0, entry.find('='));
      SetEnvironmentVariableA(name.c_str(), entry.substr(name.size() + 1).c_str());
      names_.push_back(name);
    }
  }
  ~ScopedEnvironment() {
    for (const std::string& name : names_) SetEnvironmentVariableA(name.c_str(), nullptr);
  }
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  std::vector<std::string> names_;
};

class Handle {
 public:
  explicit Handle(HANDLE handle) : handle_(handle) {}
  ~Handle() {
    if (handle_ != nullptr) CloseHandle(handle_);
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  HANDLE get() const { return handle_; }

 private:
  HANDLE handle_;
};

}  // namespace

ChildLines RunAndCollect(const std::vector<std::string>& arguments,
                         const std::vector<std::string>& environment) {
  ChildLines run;
  char program[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, program, MAX_PATH);
  std::string commandLine = std::string("\"") + program + "\"";
  for (const std::string& argument : arguments) commandLine += " " + argument;
  const Handle mapping(CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                          kBufferSize, "DBWIN_BUFFER"));
  const Handle bufferReady(CreateEventA(nullptr, FALSE, FALSE, "DBWIN_BUFFER_READY"));
  const Handle dataReady(CreateEventA(nullptr, FALSE, FALSE, "DBWIN_DATA_READY"));
  if (mapping.get() == nullptr || bufferReady.get() == nullptr || dataReady.get() == nullptr) {
    return run;
  }
  const auto* view =
      static_cast<const char*>(MapViewOfFile(mapping.get(), FILE_MAP_READ, 0, 0, kBufferSize));
  if (view == nullptr) return run;

  PROCESS_INFORMATION process{};
  bool started = false;
  {
    const ScopedEnvironment scoped(environment);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    started = CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                             nullptr, &startup, &process);
  }
  if (started) {
    const Handle thread(process.hThread);
    const Handle child(process.hProcess);
    SetEvent(bufferReady.get());
    // Lines first: a line sent just before the process ended is still read.
    const HANDLE waits[] = {dataReady.get(), child.get()};
    while (WaitForMultipleObjects(2, waits, FALSE, INFINITE) == WAIT_OBJECT_0) {
      DWORD sender = 0;
      std::memcpy(&sender, view, sizeof sender);
      if (sender == process.dwProcessId) {
        std::string text(view + sizeof sender,
                         strnlen(view + sizeof sender, kBufferSize - sizeof sender - 1));
        if (!text.empty() && text.back() == '\n') text.pop_back();
        run.lines.push_back(std::move(text));
      }
      SetEvent(bufferReady.get());
    }
    DWORD exitCode = 1;
    run.ran = GetExitCodeProcess(child.get(), &exitCode) != 0;
    run.exitCode = exitCode;
  }
  UnmapViewOfFile(view);
  return run;
}

void SendLine(const std::string& line) {
  OutputDebugStringA(line.c_str());
}

bool HeapsIntact() {
  HANDLE heaps[64];
  const DWORD count = GetProcessHeaps(64, heaps);
  for (DWORD i = 0; i < count && i < 64; ++i) {
    if (!HeapValidate(heaps[i], 0, nullptr)) return false;
  }
  return _heapchk() == _HEAPOK && HeapValidate(GetProcessHeap(), 0, nullptr);
}

namespace {

// OutputDebugStringA raises its text as an exception first, on the sending
// thread: a vectored handler sees each line before any monitor does.
LONG CALLBACK NoticeDebugString(EXCEPTION_POINTERS* exception) {
  const EXCEPTION_RECORD& record = *exception->ExceptionRecord;
  if (record.ExceptionCode == DBG_PRINTEXCEPTION_C && record.NumberParameters >= 2) {
    OnFirstLine::Notice(reinterpret_cast<const char*>(record.ExceptionInformation[1]));
  }
  return EXCEPTION_CONTINUE_SEARCH;
}

PVOID lineHook = nullptr;

}  // namespace

void InstallLineHook() {
  lineHook = AddVectoredExceptionHandler(1, &NoticeDebugString);
}

void RemoveLineHook() {
  RemoveVectoredExceptionHandler(lineHook);
  lineHook = nullptr;
}

}  // namespace prnstat::test
