// Exports of the record life cycle. Each forwards to the module's own
// operation (in the checked build, through its checks); none can throw.
#include "compose/create_record.h"
#if defined(PRNSTAT_CHECKED)
#include "interface/checked_exports.h"
#endif
#include "platform/platform.h"
#include "platform/stack_protect.h"
#include "record/record_life_cycle.h"

extern "C" {

PRNSTAT_STACK_PROTECT std::int32_t PRNSTAT_CALL CreateStatusInfo(StatusInfo** out,
                                                                 const void* reply,
                                                                 std::uint32_t replyLength,
                                                                 std::uint32_t /*reserved*/,
                                                                 std::uint32_t form) noexcept {
#if defined(PRNSTAT_CHECKED)
  return prnstat::checked::CheckedCreate(out, reply, replyLength, form);
#else
  return prnstat::CreateRecord(out, reply, replyLength, form);
#endif
}

std::int32_t PRNSTAT_CALL CloneStatusInfo(StatusInfo** out, const StatusInfo* source) noexcept {
#if defined(PRNSTAT_CHECKED)
  return prnstat::checked::CheckedClone(out, source);
#else
  return prnstat::CloneRecord(out, source);
#endif
}

std::int32_t PRNSTAT_CALL DeleteStatusInfo(StatusInfo* record) noexcept {
#if defined(PRNSTAT_CHECKED)
  return prnstat::checked::CheckedDelete(record);
#else
  return prnstat::ReleaseRecord(record);
#endif
}

std::int32_t PRNSTAT_CALL SetBaseInfo(std::uint32_t countA, std::uint32_t countB,
                                      std::uint32_t countC) noexcept {
#if defined(PRNSTAT_CHECKED)
  return prnstat::checked::CheckedSetBaseInfo(countA, countB, countC);
#else
  return prnstat::StoreBaseInfo(countA, countB, countC);
#endif
}

std::int32_t PRNSTAT_CALL CopyConsumeData(const StatusInfo* source,
                                          StatusInfo* destination) noexcept {
#if defined(PRNSTAT_CHECKED)
  return prnstat::checked::CheckedCopy(source, destination);
#else
  return prnstat::CopyConsumables(source, destination);
#endif
}

}  // extern "C"
