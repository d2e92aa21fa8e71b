// A debug output monitor, as a debugger's output window or a system-wide
// monitor reads OutputDebugStringA: the DBWIN_BUFFER shared memory and its
// two events. It starts one process and collects that process's lines until
// it ends. One monitor may run on a machine at a time: the tests that use it
// hold one ctest resource lock.
#pragma once

#include <string>
#include <vector>

namespace prnstat::test {

struct MonitoredRun {
  bool started = false;
  unsigned long exitCode = 0;
  std::vector<std::string> lines;  // in the order sent, each without its newline
};

// Runs `commandLine` with `environment` ("NAME=value" entries) added to this
// process's environment, and collects the lines it sends.
MonitoredRun RunWithDebugMonitor(const std::string& commandLine,
                                 const std::vector<std::string>& environment);

}  // namespace prnstat::test
