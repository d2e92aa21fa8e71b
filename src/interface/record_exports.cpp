// Exports of the record life cycle. Each forwards to the module's own
// operation; none can throw.
#include "interface/platform.h"
#include "record/record.h"

extern "C" {

std::int32_t PRNSTAT_CALL CreateStatusInfo(StatusInfo** out, const void* reply, std::uint32_t replyLength,
                                     std::uint32_t /*reserved*/, std::uint32_t form) noexcept {
  return prnstat::CreateStatusInfo(out, reply, replyLength, form);
}

std::int32_t PRNSTAT_CALL CloneStatusInfo(StatusInfo** out, const StatusInfo* source) noexcept {
  return prnstat::CloneStatusInfo(out, source);
}

std::int32_t PRNSTAT_CALL DeleteStatusInfo(StatusInfo* record) noexcept {
  return prnstat::DeleteStatusInfo(record);
}

std::int32_t PRNSTAT_CALL SetBaseInfo(std::uint32_t countA, std::uint32_t countB,
                                std::uint32_t countC) noexcept {
  return prnstat::SetBaseInfo(countA, countB, countC);
}

std::int32_t PRNSTAT_CALL CopyConsumeData(const StatusInfo* source, StatusInfo* destination) noexcept {
  return prnstat::CopyConsumeData(source, destination);
}

}  // extern "C"
