/*
 * Loads a shared library by path, looks up its exports and reports how the memory at an address
 * may be accessed, once through the Windows API and once through dlopen and /proc. A failed load
 * leaves a null handle and an error text, so callers check Loaded() before Find(). The destructor
 * unloads the library, so addresses from Find() must not be used after the object is gone.
 */
#include "support/loaded_module.h"

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <fstream>

#if defined(_WIN32)
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace prnstat::test {

#if defined(_WIN32)

LoadedModule::LoadedModule(const char* path) : handle_(LoadLibraryA(path)) {
  if (handle_ == nullptr) error_ = "LoadLibrary failed, error " + std::to_string(GetLastError());
}

LoadedModule::~LoadedModule() {
  if (handle_ != nullptr) FreeLibrary(static_cast<HMODULE>(handle_));
}

void* LoadedModule::Find(const char* name) const {
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle_), name));
}

std::optional<MemoryAccess> AccessAt(const void* address) {
  MEMORY_BASIC_INFORMATION info{};
  // Reserved and free pages are not MEM_COMMIT, so they count as unmapped.
  if (VirtualQuery(address, &info, sizeof info) != sizeof info || info.State != MEM_COMMIT) {
    return std::nullopt;
  }
  const DWORD protect = info.Protect & 0xFFu;  // without the guard and caching bits
  constexpr DWORD kWritable =
      PAGE_READWRITE | PAGE_WRITECOPY | PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY;
  // Each writable protection also allows reading, so this mask builds on the other one.
  constexpr DWORD kReadable = kWritable | PAGE_READONLY | PAGE_EXECUTE_READ;
  return MemoryAccess{(protect & kReadable) != 0, (protect & kWritable) != 0};
}

#else

// RTLD_NOW resolves every function at load, so a missing one fails here and not at a later call.
LoadedModule::LoadedModule(const char* path) : handle_(dlopen(path, RTLD_NOW | RTLD_LOCAL)) {
  if (handle_ == nullptr) error_ = dlerror();
}

LoadedModule::~LoadedModule() {
  if (handle_ != nullptr) dlclose(handle_);
}

void* LoadedModule::Find(const char* name) const {
  return dlsym(handle_, name);
}

std::optional<MemoryAccess> AccessAt(const void* address) {
  const auto target = reinterpret_cast<std::uintptr_t>(address);
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line)) {
    std::uintmax_t start = 0, end = 0;
    char permissions[5] = {};
    // The end address is exclusive: in a line starting "1000-3000 r-xp", 0x2FFF belongs to the
    // mapping and 0x3000 does not.
    if (std::sscanf(line.c_str(), "%jx-%jx %4s", &start, &end, permissions) == 3 &&
        target >= start && target < end) {
      return MemoryAccess{permissions[0] == 'r', permissions[1] == 'w'};
    }
  }
  return std::nullopt;
}

#endif

}  // namespace prnstat::test
