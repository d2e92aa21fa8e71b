// New blocks, cloning and release of StatusInfo records.
#include <cstring>

#include "record/block_memory.h"
#include "record/record_life_cycle.h"
#include "record/refusal_note.h"

namespace prnstat {

bool HasConsistentSize(const StatusInfo& record) noexcept {
  const auto areas = PlaceAreas(CountsOf(record));
  return areas.has_value() && areas->size == record.infoSize;
}

std::int32_t NewRecordBlock(ItemCounts counts, StatusInfo** out) noexcept {
  const auto areas = PlaceAreas(counts);
  if (!areas) {
    PRNSTAT_NOTE_REFUSAL(.check = RefusalCheck::kBlockTooLarge);
    return ERR_BAD_PARAM;  // the block size would not fit in 32 bits
  }
  std::byte* const block = AllocateBlock(areas->size);
  if (block == nullptr) {
    return ERR_NO_MEMORY;
  }
  std::memset(block, 0, areas->size);
  auto* const record = reinterpret_cast<StatusInfo*>(block);
  record->infoSize = areas->size;
  record->infoVersion = 1;
  record->countA = counts.countA;
  record->countB = counts.countB;
  record->countC = counts.countC;
  StoreAreaAddresses(*record, block, *areas);
  *out = record;
  return RESULT_OK;
}

std::int32_t CloneRecord(StatusInfo** out, const StatusInfo* source) noexcept {
  if (out == nullptr || source == nullptr) {
    return ERR_BAD_PARAM;
  }
  if (!HasConsistentSize(*source)) {
    return ERR_BAD_PARAM;
  }
  std::byte* const block = AllocateBlock(source->infoSize);
  if (block == nullptr) {
    return ERR_NO_MEMORY;
  }
  std::memcpy(block, source, source->infoSize);
  auto* const copy = reinterpret_cast<StatusInfo*>(block);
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
