/*
 * Starts a process and gathers the text it sends with OutputDebugStringA, taking the reader's side
 * of the DBWIN buffer. RunWithDebugMonitor creates the buffer and its events before the child
 * exists, starts the child inside a ScopedEnvironment, and then repeats three steps: wait for
 * data, copy it out, signal the buffer free. The loop stops when the process has ended, and Handle
 * closes the kernel objects on each return.
 */
#include "checked/debug_monitor.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstring>

namespace prnstat::test {
namespace {

constexpr DWORD kBufferSize = 4096;  // the sender's process id, then its text and a NUL

// Sets environment variables for the life of a scope: the child inherits them.
class ScopedEnvironment {
 public:
  explicit ScopedEnvironment(const std::vector<std::string>& entries) {
    for (const std::string& entry : entries) {
      // An entry needs its '='. "A=1" gives the name A and the value 1; without '=' the second
      // substr would start past the end and throw.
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

MonitoredRun RunWithDebugMonitor(const std::string& commandLine,
                                 const std::vector<std::string>& environment) {
  MonitoredRun run;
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
  {
    const ScopedEnvironment scoped(environment);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    std::string line = commandLine;
    run.started = CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                 &startup, &process);
  }
  if (run.started) {
    const Handle thread(process.hThread);
    const Handle child(process.hProcess);
    // The event starts unsignalled, so this first signal is what lets a sender write.
    SetEvent(bufferReady.get());
    // Lines first: a line sent just before the process ended is still read.
    const HANDLE waits[] = {dataReady.get(), child.get()};
    while (WaitForMultipleObjects(2, waits, FALSE, INFINITE) == WAIT_OBJECT_0) {
      DWORD sender = 0;
      std::memcpy(&sender, view, sizeof sender);
      // Other processes can write to the same buffer. Their text is dropped, but the buffer is
      // still signalled free below, or the next sender would wait.
      if (sender == process.dwProcessId) {
        // At most 4096 - 4 - 1 = 4091 characters are scanned, so a text without a NUL cannot lead
        // past the view.
        std::string text(view + sizeof sender,
                         strnlen(view + sizeof sender, kBufferSize - sizeof sender - 1));
        if (!text.empty() && text.back() == '\n') text.pop_back();
        run.lines.push_back(std::move(text));
      }
      SetEvent(bufferReady.get());
    }
    DWORD exitCode = 1;
    // If this call fails, exitCode keeps the 1 set above.
    GetExitCodeProcess(child.get(), &exitCode);
    run.exitCode = exitCode;
  }
  UnmapViewOfFile(view);
  return run;
}

}  // namespace prnstat::test
