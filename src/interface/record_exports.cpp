// Exports of the record life cycle. Each forwards to the module's own
// operation; none can throw.
#include "compose/create_record.h"
#include "platform/platform.h"
#include "platform/stack_protect.h"
#include "record/record_life_cycle.h"

extern "C" {

// The fourth parameter is unnamed and goes no further, so its value cannot affect the result; it
// stays because callers pass five arguments, with the form last.
PRNSTAT_STACK_PROTECT std::int32_t PRNSTAT_CALL CreateStatusInfo(StatusInfo** out,
                                                                 const void* reply,
                                                                 std::uint32_t replyLength,
                                                                 std::uint32_t /*reserved*/,
                                                                 std::uint32_t form) noexcept {
  return prnstat::CreateRecord(out, reply, replyLength, form);
}

std::int32_t PRNSTAT_CALL CloneStatusInfo(StatusInfo** out, const StatusInfo* source) noexcept {
  return prnstat::CloneRecord(out, source);
}

// Takes the pointer by value, so the caller's own variable still holds the old address after the
// call.
std::int32_t PRNSTAT_CALL DeleteStatusInfo(StatusInfo* record) noexcept {
  return prnstat::ReleaseRecord(record);
}

// Takes no record, only three counts of one type: a swapped pair would compile unnoticed, so keep
// the order A, B, C.
std::int32_t PRNSTAT_CALL SetBaseInfo(std::uint32_t countA, std::uint32_t countB,
                                      std::uint32_t countC) noexcept {
  return prnstat::StoreBaseInfo(countA, countB, countC);
}

// The source comes first here, while CloneStatusInfo takes its output first.
std::int32_t PRNSTAT_CALL CopyConsumeData(const StatusInfo* source,
                                          StatusInfo* destination) noexcept {
  return prnstat::CopyConsumables(source, destination);
}

}  // extern "C"
