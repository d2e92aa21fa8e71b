// New blocks, cloning and release of StatusInfo records.
#include <cstring>

#include "record/block_memory.h"
#include "record/block_zero.h"
#include "record/record_check.h"
#include "record/record_life_cycle.h"

namespace prnstat {

template <RecordOutcome Outcome>
Outcome NewRecordBlock(ItemCounts counts, StatusInfo** out) noexcept {
  const auto areas = PlaceAreas(counts);
  if (!areas) {
    // PlaceAreas gives no layout when the size overflows 32 bits, so this returns before there is
    // a block to release.
    return Report<Outcome>({.result = ERR_BAD_PARAM, .check = RefusalCheck::kBlockTooLarge});
  }
  std::byte* const block = AllocateBlock(areas->size);
  if (block == nullptr) {
    return Report<Outcome>({.result = ERR_NO_MEMORY});
  }
  // CopyNameTextPlain writes no terminator of its own, so the name area has to be zero before a
  // decoder fills it.
  ZeroBlock(block, areas->size);
  auto* const record = reinterpret_cast<StatusInfo*>(block);
  record->infoSize = areas->size;
  record->infoVersion = 1;
  record->countA = counts.countA;
  record->countB = counts.countB;
  record->countC = counts.countC;
  StoreAreaAddresses(*record, block, *areas);
  *out = record;
  return Report<Outcome>({});
}
// The template's body is in this file, so both outcome kinds are instantiated here for callers in
// other files to link against.
template std::int32_t NewRecordBlock(ItemCounts, StatusInfo**) noexcept;
template Refusal NewRecordBlock(ItemCounts, StatusInfo**) noexcept;

std::int32_t CloneRecord(StatusInfo** out, const StatusInfo* source) noexcept {
  if (out == nullptr || source == nullptr) {
    return ERR_BAD_PARAM;
  }
  // The allocation and copy below take their length from infoSize, so it must first match the
  // counts.
  if (SizeMismatch(*source, CountsOf(*source))) {
    return ERR_BAD_PARAM;
  }
  std::byte* const block = AllocateBlock(source->infoSize);
  if (block == nullptr) {
    return ERR_NO_MEMORY;
  }
  // This also copies the area pointers, which still point into the source block until the next
  // step rewrites them.
  std::memcpy(block, source, source->infoSize);
  auto* const copy = reinterpret_cast<StatusInfo*>(block);
  // Dereferencing without a test holds because SizeMismatch passes only counts that have a layout.
  StoreAreaAddresses(*copy, block, *PlaceAreas(CountsOf(*copy)));
  *out = copy;
  return RESULT_OK;
}

std::int32_t ReleaseRecord(StatusInfo* record) noexcept {
  if (record == nullptr) {
    return ERR_BAD_PARAM;
  }
  ReleaseBlock(record);
  return RESULT_OK;
}

}  // namespace prnstat
