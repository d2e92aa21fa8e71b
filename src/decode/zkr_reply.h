// The ZKR text reply: "@ZKR STATUS CODE=", 20 hexadecimal digit pairs, 64
// plain name characters, 62 more digit pairs. Decoded first into the 146-byte
// ZkrBlock, then mapped into a record.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "decode/hex_pair.h"
#include "prnstat.h"
#include "record/refusal.h"

namespace prnstat {

// The host header says these to hosts; the decoder takes them from there.
inline constexpr std::string_view kZkrPrefix = PRNSTAT_ZKR_PREFIX;
inline constexpr std::size_t kZkrReplyLength =
    PRNSTAT_ZKR_REPLY_LENGTH;  // bytes read; the rest is ignored
inline constexpr std::size_t kZkrBlockSize = 146;
inline constexpr std::uint8_t kZkrStatusKind = 0x51;  // "Q"

// Most elements a ZKR reply carries for each array.
inline constexpr std::uint32_t kZkrMaxCountA = PRNSTAT_ZKR_MAX_COUNT_A;
inline constexpr std::uint32_t kZkrMaxCountB = PRNSTAT_ZKR_MAX_COUNT_B;
inline constexpr std::uint32_t kZkrMaxCountC = PRNSTAT_ZKR_MAX_COUNT_C;

using ZkrBlock = std::array<std::uint8_t, kZkrBlockSize>;

// Checks the reply and decodes its digit pairs into `block`; the name's
// plain characters (reply bytes 57 to 120) are copied to block bytes 20 to
// 83. The big-endian fields from byte 96 on, where array B's
// levels lie, are converted to host order; those before it keep the reply's
// order. On failure `block` is meaningless.
template <RecordOutcome Outcome = std::int32_t>
Outcome DecodeZkrBlock(ZkrBlock& block, std::span<const std::uint8_t> reply) noexcept;

// The byte of `reply` that a kBadHexDigit refusal is about: the first
// character of the refused run that is not a hexadecimal digit. The decoders
// name only the run, whose pairs they decode many at a time; the character is
// found when the refusal is described.
inline std::uint32_t FirstNonHexDigit(const Refusal& refusal,
                                      std::span<const std::uint8_t> reply) noexcept {
  std::uint32_t at = refusal.offset;
  while (at + 1 < refusal.offset + refusal.length && kHexDigitValue[reply[at]] != kNotHexDigit) {
    ++at;
  }
  return at;
}

// Decodes a ZKR reply into the fresh, zero-filled `record`, whose counts and
// pointers are already placed. The record is written only on RESULT_OK.
template <RecordOutcome Outcome = std::int32_t>
Outcome ReadZkrStatus(StatusInfo& record, std::span<const std::uint8_t> reply) noexcept;

}  // namespace prnstat
