// Tests that run in a child process (this program again, filtered to the
// current test) while the parent reads the lines the child and the checked
// module send: on Windows through OutputDebugStringA, read as a debug output
// monitor reads them; elsewhere on the child's standard error, where the
// checked library writes its lines, read through a pipe. The child sends a
// start line first; the parent keeps the lines from there on.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace prnstat::test {

// True in the child that runs the test.
bool InChild();

struct ChildLines {
  bool ran = false;                // the child was started and has ended
  unsigned long exitCode = 1;      // its exit status (128 + the signal, where one ended it)
  std::vector<std::string> lines;  // after the start line, each without its newline
};

// Runs the current test in a child with `environment` ("NAME=value" entries)
// added to this process's environment, and collects what it sends.
ChildLines RunCurrentTestInChild(const std::vector<std::string>& environment);

// Sends one line from the child, through the channel the module's lines take.
void SendLine(const std::string& line);
// The start line, sent by the child before its first call into the module.
void SendStartLine();

// Every heap of the process passes its allocator's own check. (Under
// AddressSanitizer a bad access has already stopped the child.)
bool HeapsIntact();

// Runs `onLine` the first time the module sends a line, on the sending
// thread, while the module's call is still inside: a way to make a second
// call while a first one runs, without threads or timing.
class OnFirstLine {
 public:
  OnFirstLine(void (*onLine)(void*), void* context);
  ~OnFirstLine();
  OnFirstLine(const OnFirstLine&) = delete;
  OnFirstLine& operator=(const OnFirstLine&) = delete;

  bool Ran() const { return ran_; }
  // Called by the platform's hook with the text of each line sent.
  static void Notice(std::string_view text);

 private:
  static inline OnFirstLine* active = nullptr;
  void (*onLine_)(void*);
  void* context_;
  bool ran_ = false;
};

// What a test holds a line of the module to: its ID, the call, and the
// numbers, addresses and quoted bytes it carries, in order, with the few
// words that carry a fact as a number does (which run, which side of a
// record, one record or many); not the words between them. Other lines stay
// as they are.
std::string Gist(const std::string& line);
std::vector<std::string> Gists(const std::vector<std::string>& lines);

// An address as the module's lines write it: 0x and at least 8 upper-case
// hexadecimal digits.
std::string Hex(const void* address);

// The platform's part: starts `arguments` (this program, then its own
// arguments) with `environment` added and collects every line it sends;
// installs and removes the hook that calls OnFirstLine::Notice.
ChildLines RunAndCollect(const std::vector<std::string>& arguments,
                         const std::vector<std::string>& environment);
void InstallLineHook();
void RemoveLineHook();

}  // namespace prnstat::test
