// A record's bytes with its pointers made relative: each of the five pointer
// fields holds its area's offset from the record instead of an address, so
// that records in different blocks (or in different processes) compare byte
// for byte. Header-only, for the tests that load the built module too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "prnstat.h"
#include "record/record_check.h"

namespace prnstat::test {

// Fails the test, and gives no bytes, when the record is not consistent with
// its own counts: its size or a pointer field is not what the module's
// layout gives.
inline std::vector<std::uint8_t> RelativeBlock(const StatusInfo& record) {
  if (const HeaderMismatch mismatch = FindHeaderMismatch(record, CountsOf(record))) {
    ADD_FAILURE() << "header field " << NameOf(mismatch.field) << " is " << mismatch.found
                  << ", not " << mismatch.expected;
    return {};
  }
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(&record);
  std::vector<std::uint8_t> block(bytes, bytes + record.infoSize);
  const auto base = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(&record));
  for (const std::size_t field :
       {offsetof(StatusInfo, detail), offsetof(StatusInfo, name), offsetof(StatusInfo, itemsA),
        offsetof(StatusInfo, itemsB), offsetof(StatusInfo, itemsC)}) {
    std::uint32_t address = 0;
    std::memcpy(&address, &block[field], sizeof address);
    const std::uint32_t offset = address - base;
    std::memcpy(&block[field], &offset, sizeof offset);
  }
  return block;
}

}  // namespace prnstat::test
