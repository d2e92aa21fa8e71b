// A program that starts fresh for what only a new process can show about the
// module's start and its stack protector:
//   start_probe loads MODULE   prints the name of each module that loading
//                              MODULE brought into the process, one a line
//   start_probe overrun N      overruns a protected function's buffer by N
//                              bytes, then prints "returned"
//   start_probe guard MODULE   loads MODULE and prints, in hex, the word of
//                              its data that holds the unseeded stack guard
//                              in the file: the guard as the module's start
//                              left it; exits 3 when that is still unseeded
// The overrun is compiled with the stack protector and checked by the
// module's own runtime of it (linked in with the module's objects).
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
// After windows.h, whose types it uses.
#include <tlhelp32.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "interface/platform.h"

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
[[gnu::noinline]] char Overrun(std::size_t count) {
  char buffer[8] = {};
  volatile char* bytes = buffer;
  for (std::size_t i = 0; i < count; ++i) {
    bytes[i] = 'x';  // past the buffer from i = 8: the point of the probe
  }
  return bytes[0];
}

// Loads `path` and prints the loaded module's word at the one place of its
// writable data where the file holds the unseeded guard. Returns 0; 3 when
// the word is still unseeded; 1 when the module does not load or the file
// holds that value at no place or at several.
int PrintGuard(const char* path) {
  const auto* base = reinterpret_cast<const unsigned char*>(LoadLibraryA(path));
  std::ifstream in(path, std::ios::binary);
  const std::vector<unsigned char> file{std::istreambuf_iterator<char>(in), {}};
  if (base == nullptr || file.empty()) {
    std::fprintf(stderr, "%s: not loaded or not read\n", path);
    return 1;
  }
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS32*>(base + dos->e_lfanew);
  const IMAGE_SECTION_HEADER* section = IMAGE_FIRST_SECTION(nt);
  std::vector<std::uint32_t> places;  // relative virtual addresses
  for (unsigned i = 0; i < nt->FileHeader.NumberOfSections; ++i, ++section) {
    if ((section->Characteristics & IMAGE_SCN_MEM_WRITE) == 0) continue;
    const std::uint32_t size = std::min(section->SizeOfRawData, section->Misc.VirtualSize);
    for (std::uint32_t at = 0; at + 4 <= size && section->PointerToRawData + at + 4 <= file.size();
         at += 4) {
      std::uint32_t word = 0;
      std::memcpy(&word, &file[section->PointerToRawData + at], 4);
      if (word == prnstat::kUnseededStackGuard) places.push_back(section->VirtualAddress + at);
    }
  }
  if (places.size() != 1) {
    std::fprintf(stderr, "%s: the unseeded guard is in %zu places\n", path, places.size());
    return 1;
  }
  std::uint32_t loaded = 0;
  std::memcpy(&loaded, base + places[0], 4);
  std::printf("%08x\n", static_cast<unsigned>(loaded));
  return loaded == prnstat::kUnseededStackGuard ? 3 : 0;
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
  if (argc == 3 && std::strcmp(argv[1], "guard") == 0) {
    return PrintGuard(argv[2]);
  }
  std::fprintf(stderr, "usage: %s loads MODULE | overrun N | guard MODULE\n", argv[0]);
  return 2;
}
