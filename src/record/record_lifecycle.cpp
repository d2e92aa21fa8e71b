// Creation, cloning and release of StatusInfo records.
#include <cstring>
#include <span>

#include "classify/classify.h"
#include "decode/status_packet.h"
#include "decode/zkr_reply.h"
#include "record/block_memory.h"
#include "record/record.h"

namespace prnstat {

bool HasConsistentSize(const StatusInfo& record) noexcept {
  const auto areas = PlaceAreas(CountsOf(record));
  return areas.has_value() && areas->size == record.infoSize;
}

std::int32_t CreateStatusInfo(StatusInfo** out, const void* reply, std::uint32_t replyLength,
                              std::uint32_t form) noexcept {
  if (out == nullptr) {
    return ERR_BAD_PARAM;
  }
  *out = nullptr;
  if (reply == nullptr) {
    return ERR_BAD_PARAM;
  }
  // The counts are read once and used for both the layout and the header, so the two agree even if
  // the module-wide counts are replaced in the meantime.
  const ItemCounts counts = CurrentBaseInfo();
  const auto areas = PlaceAreas(counts);
  if (!areas) {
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
  // This has to precede the readers: they are given only the record and the reply bytes, and the
  // areas are found through the record.
  StoreAreaAddresses(*record, block, *areas);

  // A replyLength of 0 is not refused here; the reader gets an empty span and its result decides.
  const std::span<const std::uint8_t> bytes{static_cast<const std::uint8_t*>(reply), replyLength};
  std::int32_t result =
      form != 0 ? ReadZkrStatus(*record, bytes) : ReadPacketStatus(*record, bytes);
  if (result == RESULT_OK) {
    // Classification follows a successful read because it takes the status code, alert bits and
    // flags from the record, and it puts its two masks back into the same record.
    result = ClassifyStatus(record->statusCode, record->alertBits, record->statusFlags,
                            &record->conditionMask, &record->errorConditionMask);
  }
  // Until this point the block belongs to this function alone. A failed read or classification
  // releases it, and the caller keeps the null stored at the start.
  if (result != RESULT_OK) {
    ReleaseBlock(block);
    return result;
  }
  *out = record;
  return RESULT_OK;
}

std::int32_t CloneStatusInfo(StatusInfo** out, const StatusInfo* source) noexcept {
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
  // Without this step the copy would refer to the source's arrays and be left dangling once the
  // source is deleted.
  StoreAreaAddresses(*copy, block, *PlaceAreas(CountsOf(*copy)));
  *out = copy;
  return RESULT_OK;
}

std::int32_t DeleteStatusInfo(StatusInfo* record) noexcept {
  if (record == nullptr) {
    return ERR_BAD_PARAM;
  }
  ReleaseBlock(record);
  return RESULT_OK;
}

}  // namespace prnstat
