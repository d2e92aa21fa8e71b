// The binary status packet: at least 251 bytes with fixed signature bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "prnstat.h"
#include "record/refusal.h"

namespace prnstat {

inline constexpr std::size_t kPacketLength =
    PRNSTAT_PACKET_REPLY_LENGTH;  // bytes read; the rest is ignored

// Most elements a packet carries for each array.
inline constexpr std::uint32_t kPacketMaxCountA = PRNSTAT_PACKET_MAX_COUNT_A;
inline constexpr std::uint32_t kPacketMaxCountB = PRNSTAT_PACKET_MAX_COUNT_B;
inline constexpr std::uint32_t kPacketMaxCountC = PRNSTAT_PACKET_MAX_COUNT_C;

// Decodes a binary status packet into the fresh, zero-filled `record`, whose
// counts and pointers are already placed. Reads the first 251 bytes where
// they lie; the caller's bytes are only read.
template <RecordOutcome Outcome = std::int32_t>
Outcome ReadPacketStatus(StatusInfo& record, std::span<const std::uint8_t> reply) noexcept;

}  // namespace prnstat
