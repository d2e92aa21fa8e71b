// Making a record of one reply through the module's exports: the one place
// statusdump calls SetBaseInfo and CreateStatusInfo.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "prnstat.h"
#include "reply_form.h"

namespace statusdump {

// The item counts A, B and C, in the order SetBaseInfo takes them.
using Counts = std::array<std::uint32_t, 3>;

// The counts statusdump uses unless told others: the most a binary packet
// carries, which a ZKR reply carries too, so that either form decodes.
inline constexpr Counts kCountsForBothForms = {
    PRNSTAT_PACKET_MAX_COUNT_A, PRNSTAT_PACKET_MAX_COUNT_B, PRNSTAT_PACKET_MAX_COUNT_C};

// Sets the counts of every record made afterwards.
void UseCounts(const Counts& counts);

// The module's result for one reply, and the record it made.
struct MadeRecord {
  std::int32_t result = ERR_FAILED;
  prnstat::StatusInfoPtr record;  // null unless the module made one
};

// Hands `reply` to CreateStatusInfo as a reply of `form`.
MadeRecord MakeRecord(std::span<const std::uint8_t> reply, Form form);

}  // namespace statusdump
