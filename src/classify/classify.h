// Condition classification: turns a record's status code, alert bits and flag
// word into its two condition masks.
#pragma once

#include <cstdint>

namespace prnstat {

// Computes both masks. ERR_BAD_PARAM for status code 0 (conditionMask then
// holds the alert conditions and errorConditionMask 0). The two mask
// pointers are never null. Takes the tables through AlertConditionsOf and
// CodeConditionOf.
std::int32_t ClassifyStatus(std::uint16_t statusCode, std::uint16_t alertBits,
                            std::uint16_t statusFlags, std::uint32_t* conditionMask,
                            std::uint32_t* errorConditionMask) noexcept;

// The OR of AlertConditionTable over the set bits of `alertBits`, from two
// tables made of it at compile time, one per byte of `alertBits`.
std::uint32_t AlertConditionsOf(std::uint16_t alertBits) noexcept;

// The class and condition bits of the first CodeConditionTable row that
// matches a non-zero `statusCode` (both 0 when none does), from a table made
// of CodeConditionTable at compile time that holds for each code the rows
// cover the first row that matches it.
struct CodeCondition {
  std::uint8_t errorClass = 0;
  std::uint32_t bits = 0;
};
CodeCondition CodeConditionOf(std::uint16_t statusCode) noexcept;

}  // namespace prnstat
