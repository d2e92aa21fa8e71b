// The program's side of the Linux heap counter: it counts through the library
// of heap_counter.cpp, preloaded. Asked to count without it, the program
// starts itself again with the library added to LD_PRELOAD.
#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "heap_counter.h"

namespace bench {
namespace {

using CountsFunction = void (*)(std::uint64_t*, std::uint64_t*);
CountsFunction counts = nullptr;

}  // namespace

bool StartHeapCounting(char** argv) {
  counts = reinterpret_cast<CountsFunction>(dlsym(RTLD_DEFAULT, "PrnstatHeapCounts"));
  if (counts != nullptr) return true;
  const std::string library = PRNSTAT_HEAP_COUNTER_LIBRARY;
  const char* preloaded = std::getenv("LD_PRELOAD");
  std::string preload = preloaded != nullptr ? preloaded : "";
  if (preload.find(library) != std::string::npos) {
    std::fprintf(stderr, "%s: the heap counter %s is preloaded but was not loaded\n", argv[0],
                 library.c_str());
    return false;
  }
  preload = preload.empty() ? library : library + ":" + preload;
  setenv("LD_PRELOAD", preload.c_str(), 1);
  execv("/proc/self/exe", argv);
  std::fprintf(stderr, "%s: could not start again with the heap counter: %s\n", argv[0],
               std::strerror(errno));
  return false;
}

bool HeapCounted() {
  return counts != nullptr;
}

HeapCounts CurrentHeapCounts() {
  HeapCounts now{0, 0};
  if (counts != nullptr) counts(&now.allocations, &now.releases);
  return now;
}

}  // namespace bench
