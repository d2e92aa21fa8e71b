// The heap counter of the Windows benchmark programs: the program and
// prnstat.dll both call msvcrt.dll's malloc, calloc, realloc and free through
// their import address tables. In a run that counts, the entries of both
// tables (of the program alone, where it links the module's objects) are
// pointed at the versions below, which count and hand the request to
// msvcrt.dll's own entry points. Timed runs leave the tables as they are.
#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "heap_counter.h"

namespace {

using MallocFunction = void* (*)(std::size_t);
using CallocFunction = void* (*)(std::size_t, std::size_t);
using ReallocFunction = void* (*)(void*, std::size_t);
using FreeFunction = void (*)(void*);

MallocFunction msvcrt_malloc = nullptr;
CallocFunction msvcrt_calloc = nullptr;
ReallocFunction msvcrt_realloc = nullptr;
FreeFunction msvcrt_free = nullptr;

void* CountingMalloc(std::size_t size) {
  bench::CountAllocation();
  return msvcrt_malloc(size);
}
void* CountingCalloc(std::size_t count, std::size_t size) {
  bench::CountAllocation();
  return msvcrt_calloc(count, size);
}
void* CountingRealloc(void* block, std::size_t size) {
  bench::CountAllocation();
  return msvcrt_realloc(block, size);
}
void CountingFree(void* block) {
  bench::CountRelease(block);
  msvcrt_free(block);
}

template <typename Function>
Function Export(HMODULE module, const char* name) {
  // Through the generic function type, which -Wcast-function-type allows.
  return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

template <typename Function>
std::uintptr_t Address(Function function) {
  return reinterpret_cast<std::uintptr_t>(reinterpret_cast<void (*)()>(function));
}

// The counting version for an import of msvcrt.dll by that name, or 0.
std::uintptr_t Replacement(const char* name) {
  if (std::strcmp(name, "malloc") == 0) return Address(&CountingMalloc);
  if (std::strcmp(name, "calloc") == 0) return Address(&CountingCalloc);
  if (std::strcmp(name, "realloc") == 0) return Address(&CountingRealloc);
  if (std::strcmp(name, "free") == 0) return Address(&CountingFree);
  return 0;
}

// Points the module's import address table entries for msvcrt.dll's
// allocator at the counting versions.
void Redirect(HMODULE module) {
  if (module == nullptr) return;
  auto* const base = reinterpret_cast<std::uint8_t*>(module);
  const auto* const dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  const auto* const nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  const IMAGE_DATA_DIRECTORY& imports =
      nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  if (imports.Size == 0) return;
  for (const auto* library =
           reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
       library->Name != 0; ++library) {
    if (_stricmp(reinterpret_cast<const char*>(base + library->Name), "msvcrt.dll") != 0) {
      continue;
    }
    const auto* name_entry =
        reinterpret_cast<const IMAGE_THUNK_DATA*>(base + library->OriginalFirstThunk);
    auto* slot = reinterpret_cast<IMAGE_THUNK_DATA*>(base + library->FirstThunk);
    for (; name_entry->u1.AddressOfData != 0; ++name_entry, ++slot) {
      if (IMAGE_SNAP_BY_ORDINAL(name_entry->u1.Ordinal)) continue;
      const auto* by_name =
          reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + name_entry->u1.AddressOfData);
      const std::uintptr_t replacement = Replacement(reinterpret_cast<const char*>(by_name->Name));
      if (replacement == 0) continue;
      DWORD protection = 0;
      VirtualProtect(&slot->u1.Function, sizeof slot->u1.Function, PAGE_READWRITE, &protection);
      slot->u1.Function = static_cast<decltype(slot->u1.Function)>(replacement);
      VirtualProtect(&slot->u1.Function, sizeof slot->u1.Function, protection, &protection);
    }
  }
}

bool counted = false;

}  // namespace

namespace bench {

bool StartHeapCounting(char** /*argv*/) {
  HMODULE msvcrt = GetModuleHandleA("msvcrt.dll");
  msvcrt_malloc = Export<MallocFunction>(msvcrt, "malloc");
  msvcrt_calloc = Export<CallocFunction>(msvcrt, "calloc");
  msvcrt_realloc = Export<ReallocFunction>(msvcrt, "realloc");
  msvcrt_free = Export<FreeFunction>(msvcrt, "free");
  Redirect(GetModuleHandleA(nullptr));
  Redirect(GetModuleHandleA("prnstat.dll"));
  counted = true;
  return true;
}

bool HeapCounted() {
  return counted;
}

HeapCounts CurrentHeapCounts() {
  return CountedSoFar();
}

}  // namespace bench
