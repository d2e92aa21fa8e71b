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
#include <winternl.h>

#include <algorithm>
#include <array>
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

#include "platform/platform.h"

namespace {

// The base names of the modules loaded in this process, in lower case, from
// the loader's own list in the process environment block (read in place, as
// a system snapshot of another kind is not to be had under every Wine).
std::set<std::string> LoadedModules() {
  std::set<std::string> names;
  const LIST_ENTRY* head = &NtCurrentTeb()->ProcessEnvironmentBlock->Ldr->InMemoryOrderModuleList;
  for (const LIST_ENTRY* link = head->Flink; link != head; link = link->Flink) {
    const auto* entry = CONTAINING_RECORD(link, LDR_DATA_TABLE_ENTRY, InMemoryOrderLinks);
    const std::wstring path(entry->FullDllName.Buffer, entry->FullDllName.Length / sizeof(wchar_t));
    std::string name;
    for (const wchar_t c : path.substr(path.find_last_of(L"\\/") + 1)) {
      name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    names.insert(name);
  }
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
int PrintGuard(const char* module) {
  const HMODULE loaded = LoadLibraryA(module);
  std::array<char, MAX_PATH> path{};
  if (loaded == nullptr || GetModuleFileNameA(loaded, path.data(), MAX_PATH) == 0) {
    std::fprintf(stderr, "%s: not loaded\n", module);
    return 1;
  }
  const auto* base = reinterpret_cast<const unsigned char*>(loaded);
  std::ifstream in(path.data(), std::ios::binary);
  const std::vector<unsigned char> file{std::istreambuf_iterator<char>(in), {}};
  if (file.empty()) {
    std::fprintf(stderr, "%s: not read\n", path.data());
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
    std::fprintf(stderr, "%s: the unseeded guard is in %zu places\n", path.data(), places.size());
    return 1;
  }
  std::uint32_t guard = 0;
  std::memcpy(&guard, base + places[0], 4);
  std::printf("%08x\n", static_cast<unsigned>(guard));
  return guard == prnstat::kUnseededStackGuard ? 3 : 0;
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
