// What a reply, or the counts a record is made with, failed: the result code
// and the check that failed, with the reply bytes it looked at. Each step of
// making a record returns its outcome as a value, in one of two kinds: the
// result code alone, which the shipped exports hand on, or the whole
// refusal, from which the checked DLL writes its line. The steps are written
// once for both; the result code's kind builds only the code.
#pragma once

#include <concepts>
#include <cstdint>

#include "prnstat.h"

namespace prnstat {

// The check a reply or the counts failed.
enum class RefusalCheck : std::uint8_t {
  kNone,                // no check of the reply: the result code says it all
  kReplyTooShort,       // shorter than `length`, the bytes its form is read to
  kPrefixMismatch,      // byte `offset` is not the ZKR prefix's
  kBadHexDigit,         // a non-hex character in offset..offset+length of run `run`,
                        // whose pairs are counted from byte `base`
  kWrongKind,           // the kind pair at `offset` gives `value`, not `expected`
  kSignatureMismatch,   // byte `offset` is not `expected` (at least it, with `atLeast`)
  kCountsBeyondForm,    // the record's counts exceed `limits`, what the form carries
  kMissingDetailState,  // status code `value` needs detail state `expected`, byte `offset`
  kStatusCodeZero,      // the reply's status code is 0
  kBlockTooLarge,       // the counts give a block beyond 32 bits
};

// Reply offsets and lengths fit a byte: a reply is read to byte 251 at most.
// Sixteen bytes, so that a function returns it in two registers on x86-64.
struct Refusal {
  std::int32_t result = RESULT_OK;
  RefusalCheck check = RefusalCheck::kNone;
  bool atLeast = false;
  std::uint8_t offset = 0;
  std::uint8_t length = 0;
  std::uint8_t base = 0;  // first byte of the run a pair is counted in
  std::uint8_t run = 0;   // 1 for a ZKR reply's first run of digit pairs, 2 for its second
  std::uint8_t expected = 0;
  std::uint8_t value = 0;
  std::uint8_t limits[3] = {};  // the most elements of arrays A, B, C the form carries
};
static_assert(sizeof(Refusal) == 16);

// The two kinds of outcome a step of making a record returns.
template <typename Outcome>
concept RecordOutcome = std::same_as<Outcome, std::int32_t> || std::same_as<Outcome, Refusal>;

// `refusal` (RESULT_OK: none) as an outcome of kind Outcome.
template <RecordOutcome Outcome>
constexpr Outcome Report(const Refusal& refusal) noexcept {
  if constexpr (std::same_as<Outcome, Refusal>) {
    return refusal;
  } else {
    return refusal.result;
  }
}

constexpr std::int32_t ResultOf(std::int32_t outcome) noexcept {
  return outcome;
}
constexpr std::int32_t ResultOf(const Refusal& outcome) noexcept {
  return outcome.result;
}

}  // namespace prnstat
