// A program that starts fresh for what only a new process can show about the
// module's start and its stack protector:
//   start_probe loads MODULE   prints the name of each module that loading
//                              MODULE brought into the process, one a line
//   start_probe overrun N      overruns a protected function's buffer by N
//                              bytes, then prints "returned"
// The overrun is compiled with the stack protector and checked by the
// module's own runtime of it (linked in with the module's objects).
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
// After windows.h, whose types it uses.
#include <tlhelp32.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

namespace {

// The base names of the modules loaded in this process, in lower case.
std::set<std::string> LoadedModules() {
  std::set<std::string> names;
  const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return names;
  MODULEENTRY32 entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Module32First(snapshot, &entry); more; more = Module32Next(snapshot, &entry)) {
    std::string name = entry.szModule;
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    names.insert(name);
  }
  CloseHandle(snapshot);
  return names;
}

// Writes `count` bytes into an 8-byte buffer of its own frame.
[[gnu::noinline, gnu::stack_protect]] char Overrun(std::size_t count) {
  char buffer[8] = {};
  volatile char* bytes = buffer;
  for (std::size_t i = 0; i < count; ++i) {
    bytes[i] = 'x';  // past the buffer from i = 8: the point of the probe
  }
  return bytes[0];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "loads") == 0) {
    const std::set<std::string> before = LoadedModules();
    if (LoadLibraryA(argv[2]) == nullptr) {
      std::fprintf(stderr, "LoadLibrary: error %lu\n", GetLastError());
      return 1;
    }
    for (const std::string& name : LoadedModules()) {
      if (before.count(name) == 0) std::printf("%s\n", name.c_str());
    }
    return 0;
  }
  if (argc == 3 && std::strcmp(argv[1], "overrun") == 0) {
    std::fflush(stdout);
    const char first = Overrun(std::strtoul(argv[2], nullptr, 10));
    std::printf("returned %c\n", first);
    return 0;
  }
  std::fprintf(stderr, "usage: %s loads MODULE | overrun N\n", argv[0]);
  return 2;
}
