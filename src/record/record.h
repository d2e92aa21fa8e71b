// Life cycle of StatusInfo records: the module-wide item counts, creation from
// a reply, cloning, copying of the consumable part, and release.
#pragma once

#include <cstdint>

#include "prnstat.h"
#include "record/status_info.h"

namespace prnstat {

// Replaces the three module-wide counts (BaseInfo) used by records created
// afterwards. Any values are accepted.
std::int32_t SetBaseInfo(std::uint32_t countA, std::uint32_t countB, std::uint32_t countC) noexcept;
ItemCounts CurrentBaseInfo() noexcept;

// Builds a record from one reply: `form` non-zero for a ZKR text reply, 0 for
// a binary status packet. Sets *out to null first; on success *out owns the
// new record.
std::int32_t CreateStatusInfo(StatusInfo** out, const void* reply, std::uint32_t replyLength,
                              std::uint32_t form) noexcept;

// Makes an independent copy of `source`, laid out from its own counts.
std::int32_t CloneStatusInfo(StatusInfo** out, const StatusInfo* source) noexcept;

// Copies the consumable header fields and, when the counts agree, arrays A, B
// and C from `source` into `destination`.
std::int32_t CopyConsumeData(const StatusInfo* source, StatusInfo* destination) noexcept;

// Releases a record made by this module.
std::int32_t DeleteStatusInfo(StatusInfo* record) noexcept;

// True when the record's infoSize is the size its own counts give. Every
// record this module hands out keeps this; a record that does not was not
// made here or was overwritten, and is refused rather than walked.
bool HasConsistentSize(const StatusInfo& record) noexcept;

}  // namespace prnstat
