/*
 * Makes owned records from reply bytes and finds the areas inside a finished record. Each view
 * takes the record's counts, has PlaceAreas turn them into offsets and adds one to the record's
 * address. The pointer fields stored in the record are not followed, so tests can check them
 * against AddressAt. The views point into the record's block and are valid only while it lives.
 */
#include "support/record_helpers.h"

#include <algorithm>
#include <cstddef>

namespace prnstat::test {

CreateResult Create(const std::vector<std::uint8_t>& reply, std::uint32_t form) {
  // An exact-size copy; an empty reply still gets a valid (never read) address.
  auto exact = std::make_unique<std::uint8_t[]>(reply.empty() ? 1 : reply.size());
  std::copy(reply.begin(), reply.end(), exact.get());
  StatusInfo* raw = reinterpret_cast<StatusInfo*>(0x1);  // must be overwritten
  const std::int32_t result =
      prnstat::CreateRecord(&raw, exact.get(), static_cast<std::uint32_t>(reply.size()), form);
  EXPECT_TRUE(std::equal(reply.begin(), reply.end(), exact.get())) << "reply bytes changed";
  if (result != RESULT_OK) {
    EXPECT_EQ(raw, nullptr) << "a failed create must leave a null record pointer";
  }
  // On failure the owner gets null whatever `raw` holds, so that the 0x1 placeholder is never
  // released as a record.
  return {result, RecordPtr(result == RESULT_OK ? raw : nullptr)};
}

AreaOffsets LayoutFor(ItemCounts counts) {
  return PlaceAreas(counts).value();
}

namespace {
const std::uint8_t* At(const StatusInfo& record, std::uint32_t offset) {
  return reinterpret_cast<const std::uint8_t*>(&record) + offset;
}
AreaOffsets LayoutOf(const StatusInfo& record) {
  return LayoutFor(CountsOf(record));
}
}  // namespace

const LevelItem* ItemsA(const StatusInfo& record) {
  return reinterpret_cast<const LevelItem*>(At(record, LayoutOf(record).itemsA));
}
const LevelItem* ItemsB(const StatusInfo& record) {
  return reinterpret_cast<const LevelItem*>(At(record, LayoutOf(record).itemsB));
}
const ValueItem* ItemsC(const StatusInfo& record) {
  return reinterpret_cast<const ValueItem*>(At(record, LayoutOf(record).itemsC));
}
const StatusDetail& Detail(const StatusInfo& record) {
  return *reinterpret_cast<const StatusDetail*>(At(record, LayoutOf(record).detail));
}
const char* NameText(const StatusInfo& record) {
  return reinterpret_cast<const char*>(At(record, LayoutOf(record).name));
}

std::uint32_t AddressAt(const StatusInfo& record, std::uint32_t offset) {
  // Pointer fields are 32 bits wide, so a 64-bit build keeps just the low half of the address.
  return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(At(record, offset)));
}

}  // namespace prnstat::test
