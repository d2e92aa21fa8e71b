#include "compose/create_record.h"

#include <span>

#include "classify/classify.h"
#include "decode/status_packet.h"
#include "decode/zkr_reply.h"
#include "platform/stack_protect.h"
#include "record/record_life_cycle.h"
#include "record/refusal_note.h"

namespace prnstat {

// Flattened: every call it makes whose body the build can see (the decoders,
// their fills, the classification) is inlined into it, whatever the
// inliner's estimates of their size and stack; the instruction budget of a
// record does not hang on them.
// Saves 29 of 594 instructions per packet, 15 of 996 per ZKR reply on linux64 (DLL: 0, 0;
// clang inlines one level only, and the fills say for themselves).
[[gnu::flatten]] PRNSTAT_STACK_PROTECT std::int32_t CreateRecord(StatusInfo** out,
                                                                 const void* reply,
                                                                 std::uint32_t replyLength,
                                                                 std::uint32_t form) noexcept {
  if (out == nullptr) {
    return ERR_BAD_PARAM;
  }
  *out = nullptr;
  if (reply == nullptr) {
    return ERR_BAD_PARAM;
  }
  StatusInfo* record = nullptr;
  std::int32_t result = NewRecordBlock(CurrentBaseInfo(), &record);
  if (result != RESULT_OK) {
    return result;
  }
  const std::span<const std::uint8_t> bytes{static_cast<const std::uint8_t*>(reply), replyLength};
  result = form != 0 ? ReadZkrStatus(*record, bytes) : ReadPacketStatus(*record, bytes);
  if (result == RESULT_OK) {
    result = ClassifyStatus(record->statusCode, record->alertBits, record->statusFlags,
                            &record->conditionMask, &record->errorConditionMask);
    if (result != RESULT_OK) {
      PRNSTAT_NOTE_REFUSAL(.check = RefusalCheck::kStatusCodeZero);
    }
  }
  if (result != RESULT_OK) {
    ReleaseRecord(record);
    return result;
  }
  *out = record;
  return RESULT_OK;
}

}  // namespace prnstat
