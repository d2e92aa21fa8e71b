// The checked DLL's record exports do their work here; its entry routine
// reports at unload.
#pragma once

#include <cstdint>

#include "prnstat.h"

namespace prnstat::checked {

std::int32_t CheckedCreate(StatusInfo** out, const void* reply, std::uint32_t replyLength,
                           std::uint32_t form) noexcept;
std::int32_t CheckedClone(StatusInfo** out, const StatusInfo* source) noexcept;
std::int32_t CheckedDelete(StatusInfo* record) noexcept;
std::int32_t CheckedSetBaseInfo(std::uint32_t countA, std::uint32_t countB,
                                std::uint32_t countC) noexcept;
std::int32_t CheckedCopy(const StatusInfo* source, StatusInfo* destination) noexcept;

// At unload: how many records are still alive, and the first few addresses.
void ReportRecordsAtUnload() noexcept;

}  // namespace prnstat::checked
