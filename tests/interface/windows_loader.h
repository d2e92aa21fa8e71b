// What the Windows loader tests share: the module's handle as the Windows API
// takes it, and the reply they decode.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstdint>

#include "support/loaded_module.h"
#include "support/reply_builders.h"

#ifndef PRNSTAT_MODULE_PATH
#error "PRNSTAT_MODULE_PATH must name the built module"
#endif

namespace prnstat::test {

inline HMODULE Module(const LoadedModule& library) {
  return static_cast<HMODULE>(library.Handle());
}

inline std::uint32_t Length(const Bytes& reply) {
  return static_cast<std::uint32_t>(reply.size());
}

inline Bytes ZkrReply() {
  return ZkrImage()
      .StatusCode(4028)
      .LevelsA({0, 0, 0, 7})
      .RawValues({25})
      .Name("Windows host")
      .Encode();
}

}  // namespace prnstat::test
