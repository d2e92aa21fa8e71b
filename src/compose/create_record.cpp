/*
 * Takes one reply through allocation, decoding and classification in that order, stopping at the
 * first step that fails. The caller's pointer stays null until all three have succeeded, so a
 * partly filled record is never handed out.
 */
#include "compose/create_record.h"

#include <span>

#include "classify/classify.h"
#include "decode/status_packet.h"
#include "decode/zkr_reply.h"
#include "platform/stack_protect.h"
#include "record/record_life_cycle.h"
#include "record/refusal.h"

namespace prnstat {

template <RecordOutcome Outcome>
PRNSTAT_STACK_PROTECT Outcome CreateRecord(StatusInfo** out, const void* reply,
                                           std::uint32_t replyLength, std::uint32_t form) noexcept {
  if (out == nullptr) {
    return Report<Outcome>({.result = ERR_BAD_PARAM});
  }
  *out = nullptr;
  if (reply == nullptr) {
    return Report<Outcome>({.result = ERR_BAD_PARAM});
  }
  StatusInfo* record = nullptr;
  const auto made = NewRecordBlock<Outcome>(CurrentBaseInfo(), &record);
  if (ResultOf(made) != RESULT_OK) {
    return made;
  }
  const std::span<const std::uint8_t> bytes{static_cast<const std::uint8_t*>(reply), replyLength};
  Outcome outcome = form != 0 ? ReadZkrStatus<Outcome>(*record, bytes)
                              : ReadPacketStatus<Outcome>(*record, bytes);
  if (ResultOf(outcome) == RESULT_OK) {
    // Must follow the decoder, which may rewrite the code: a packet's code 1 is classified as
    // 1012, and its code 16 as 4.
    const std::int32_t result =
        ClassifyStatus(record->statusCode, record->alertBits, record->statusFlags,
                       &record->conditionMask, &record->errorConditionMask);
    // Status code 0 is the one input ClassifyStatus refuses, so the check can be named here.
    if (result != RESULT_OK) {
      outcome = Report<Outcome>({.result = result, .check = RefusalCheck::kStatusCodeZero});
    }
  }
  // Decoder and classification failures meet here, where the block is still owned locally and has
  // to be released.
  if (ResultOf(outcome) != RESULT_OK) {
    ReleaseRecord(record);
    return outcome;
  }
  *out = record;
  return Report<Outcome>({});
}

// The template's body is visible in this source file alone, so other files can link just the
// outcome types instantiated here.
template std::int32_t CreateRecord(StatusInfo**, const void*, std::uint32_t,
                                   std::uint32_t) noexcept;
template Refusal CreateRecord(StatusInfo**, const void*, std::uint32_t, std::uint32_t) noexcept;

}  // namespace prnstat
