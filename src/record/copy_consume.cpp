// CopyConsumeData: carries the consumable part of one record into another of
// the same shape.
#include <cstring>

#include "record/record_check.h"
#include "record/record_life_cycle.h"

namespace prnstat {
namespace {

// The header fields that describe consumables and conditions, in the order
// they are carried over.
void CopyConsumableHeader(const StatusInfo& source, StatusInfo& destination) noexcept {
  destination.statusFlags = source.statusFlags;
  destination.alertBits = source.alertBits;
  destination.counter1 = source.counter1;
  destination.counter2 = source.counter2;
  destination.level1 = source.level1;
  destination.level2 = source.level2;
  destination.conditionMask = source.conditionMask;
  destination.errorConditionMask = source.errorConditionMask;
  destination.extraValue = source.extraValue;
  destination.auxFlag = source.auxFlag;
}

}  // namespace

std::int32_t CopyConsumables(const StatusInfo* source, StatusInfo* destination) noexcept {
  if (source == nullptr || destination == nullptr) {
    return ERR_BAD_PARAM;
  }
  if (SizeMismatch(*source, CountsOf(*source)) ||
      SizeMismatch(*destination, CountsOf(*destination))) {
    return ERR_BAD_PARAM;
  }
  if (source->infoSize != destination->infoSize) {
    return ERR_BAD_SIZE;
  }
  CopyConsumableHeader(*source, *destination);
  if (source->countA != destination->countA || source->countB != destination->countB ||
      source->countC != destination->countC) {
    return ERR_BAD_SIZE;
  }
  // Same counts, so the same areas in both blocks: arrays A, B and C lie back
  // to back from the end of the header.
  const AreaOffsets areas = *PlaceAreas(CountsOf(*source));
  const auto* from = reinterpret_cast<const std::byte*>(source);
  auto* to = reinterpret_cast<std::byte*>(destination);
  std::memmove(to + areas.itemsA, from + areas.itemsA, areas.detail - areas.itemsA);
  return RESULT_OK;
}

}  // namespace prnstat
