// The child's lines elsewhere: the checked library writes its lines to
// standard error, and so does the child; the parent reads the child's
// standard error through a pipe.
#include <fcntl.h>
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "checked/child_lines.h"

namespace prnstat::test {

ChildLines RunAndCollect(const std::vector<std::string>& arguments,
                         const std::vector<std::string>& environment) {
  ChildLines run;
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return run;
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    dup2(pipeEnds[1], STDERR_FILENO);
    close(pipeEnds[0]);
    close(pipeEnds[1]);
    for (const std::string& entry : environment) putenv(strdup(entry.c_str()));
    char self[4096] = {};
    if (readlink("/proc/self/exe", self, sizeof self - 1) <= 0) _exit(127);
    std::vector<std::string> words;
#if defined(PRNSTAT_CHILD_EMULATOR)
    words.emplace_back(PRNSTAT_CHILD_EMULATOR);
#endif
    words.emplace_back(self);
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(pipeEnds[1]);
  if (child < 0) {
    close(pipeEnds[0]);
    return run;
  }
  std::string text;
  char chunk[4096];
  for (ssize_t got; (got = read(pipeEnds[0], chunk, sizeof chunk)) != 0;) {
    if (got > 0) text.append(chunk, static_cast<std::size_t>(got));
  }
  close(pipeEnds[0]);
  int status = 0;
  run.ran = waitpid(child, &status, 0) == child;
  run.exitCode = WIFEXITED(status)     ? static_cast<unsigned long>(WEXITSTATUS(status))
                 : WIFSIGNALED(status) ? 128ul + static_cast<unsigned long>(WTERMSIG(status))
                                       : 1ul;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = text.find('\n', at);
    run.lines.push_back(text.substr(at, end - at));
    at = end == std::string::npos ? text.size() : end + 1;
  }
  return run;
}

void SendLine(const std::string& line) {
  std::fprintf(stderr, "%s\n", line.c_str());
}

// glibc's malloc_trim walks every arena's chunks, and the allocator stops
// the process at a chunk whose header or links were written.
bool HeapsIntact() {
  malloc_trim(0);
  return true;
}

namespace {

// While a hook is installed, stderr is a stream of this program's that
// writes through to the same descriptor, seeing each line as it goes.
FILE* plainStderr = nullptr;

ssize_t WriteThrough(void* /*cookie*/, const char* data, std::size_t size) {
  OnFirstLine::Notice({data, size});
  std::size_t written = 0;
  while (written < size) {
    const ssize_t got = write(STDERR_FILENO, data + written, size - written);
    if (got <= 0) return written == 0 ? -1 : static_cast<ssize_t>(written);
    written += static_cast<std::size_t>(got);
  }
  return static_cast<ssize_t>(size);
}

}  // namespace

void InstallLineHook() {
  FILE* seeing = fopencookie(
      nullptr, "w", {.read = nullptr, .write = &WriteThrough, .seek = nullptr, .close = nullptr});
  if (seeing == nullptr) return;
  // Unbuffered: each line reaches WriteThrough whole, as the module sends it,
  // and a line sent from the hook is written before the one that ran it.
  setvbuf(seeing, nullptr, _IONBF, 0);
  std::fflush(stderr);
  plainStderr = stderr;
  stderr = seeing;
}

void RemoveLineHook() {
  if (plainStderr == nullptr) return;
  FILE* seeing = stderr;
  stderr = plainStderr;
  plainStderr = nullptr;
  std::fclose(seeing);
}

}  // namespace prnstat::test
