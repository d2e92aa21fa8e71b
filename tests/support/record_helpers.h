// Helpers for tests that make records: an owning pointer, exact-size copies
// of replies, views of a record's areas placed from its counts, and a check
// that a call leaves bytes as they were.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <vector>

#include <gtest/gtest.h>

#include "compose/create_record.h"
#include "prnstat.h"
#include "record/block_layout.h"
#include "record/record_life_cycle.h"

namespace prnstat::test {

using RecordPtr = prnstat::StatusInfoPtr;

// Resets BaseInfo to zero counts around each test, since it is module-wide.
class BaseInfoFixture : public ::testing::Test {
 protected:
  void SetUp() override { prnstat::StoreBaseInfo(0, 0, 0); }
  void TearDown() override { prnstat::StoreBaseInfo(0, 0, 0); }
};

// Creates a record from `reply` copied into a buffer of exactly its size, so
// that a sanitizer sees any read past it. Checks the caller's bytes stay as
// they were.
struct CreateResult {
  std::int32_t result;
  RecordPtr record;
};
CreateResult Create(const std::vector<std::uint8_t>& reply, std::uint32_t form);

// Bytes of a record, for whole-block comparisons.
inline std::span<const std::uint8_t> BlockBytes(const StatusInfo& record) {
  return {reinterpret_cast<const std::uint8_t*>(&record), record.infoSize};
}

// The bytes after the header: the arrays, the detail area and the name text.
inline std::span<const std::uint8_t> AreaBytes(const StatusInfo& record) {
  return BlockBytes(record).subspan(kHeaderSize);
}

// Runs `call` and checks that it returns `result` and leaves `kept` (bytes it
// must not change) as they were before it.
template <typename Call>
::testing::AssertionResult ReturnsAndKeeps(std::int32_t result, std::span<const std::uint8_t> kept,
                                           Call call) {
  const std::vector<std::uint8_t> before(kept.begin(), kept.end());
  const std::int32_t returned = call();
  const auto changed = std::ranges::mismatch(before, kept);
  if (returned == result && changed.in1 == before.end()) return ::testing::AssertionSuccess();
  auto failure = ::testing::AssertionFailure();
  if (returned != result) failure << "returned " << returned << " instead of " << result << "; ";
  if (changed.in1 != before.end()) {
    failure << "byte " << (changed.in1 - before.begin()) << " changed from " << int{*changed.in1}
            << " to " << int{*changed.in2};
  } else {
    failure << "the bytes are as they were";
  }
  return failure;
}

// Where the areas of a record with these counts lie, placed by the module's
// own layout code (whose offsets layout_test.cpp checks number by number).
AreaOffsets LayoutFor(ItemCounts counts);

// Typed access to the areas of a record, at the expected offsets.
const LevelItem* ItemsA(const StatusInfo& record);
const LevelItem* ItemsB(const StatusInfo& record);
const ValueItem* ItemsC(const StatusInfo& record);
const StatusDetail& Detail(const StatusInfo& record);
const char* NameText(const StatusInfo& record);

// The value a pointer field must hold for the given block offset.
std::uint32_t AddressAt(const StatusInfo& record, std::uint32_t offset);

}  // namespace prnstat::test
