// Life cycle of StatusInfo blocks: the module-wide item counts, a new block
// for given counts, cloning, copying of the consumable part, and release.
// Filling a new block from a reply is the decoders' work, above this folder.
#pragma once

#include <cstdint>

#include "prnstat.h"
#include "record/block_layout.h"
#include "record/refusal.h"

namespace prnstat {

// Replaces the three module-wide counts (BaseInfo) used by records created
// afterwards. Any values are accepted.
std::int32_t StoreBaseInfo(std::uint32_t countA, std::uint32_t countB,
                           std::uint32_t countC) noexcept;
ItemCounts CurrentBaseInfo() noexcept;

// Allocates one zero-filled block for `counts` and writes its size, version,
// counts and area pointers into it; *out receives it. ERR_BAD_PARAM when the
// block size would not fit in 32 bits (nothing allocated), ERR_NO_MEMORY when
// the request fails; *out is left alone on failure.
template <RecordOutcome Outcome = std::int32_t>
Outcome NewRecordBlock(ItemCounts counts, StatusInfo** out) noexcept;

// Makes an independent copy of `source`, laid out from its own counts. A
// source whose infoSize is not the size its counts give (record_check.h) was
// not made here or was overwritten: it is refused (ERR_BAD_PARAM), not read.
std::int32_t CloneRecord(StatusInfo** out, const StatusInfo* source) noexcept;

// Copies the consumable header fields and, when the counts agree, arrays A, B
// and C from `source` into `destination`. Each record's size is first held to
// its own counts, as CloneRecord holds it.
std::int32_t CopyConsumables(const StatusInfo* source, StatusInfo* destination) noexcept;

// Releases a record made by this module.
std::int32_t ReleaseRecord(StatusInfo* record) noexcept;

}  // namespace prnstat
