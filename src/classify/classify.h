// Condition classification: turns a record's status code, alert bits and flag
// word into its two condition masks.
#pragma once

#include <cstdint>

namespace prnstat {

// Computes both masks. ERR_BAD_PARAM for status code 0 (conditionMask then
// holds the alert conditions and errorConditionMask 0). The two mask
// pointers are never null.
std::int32_t ClassifyStatus(std::uint16_t statusCode, std::uint16_t alertBits,
                            std::uint16_t statusFlags, std::uint32_t* conditionMask,
                            std::uint32_t* errorConditionMask) noexcept;

// The OR of AlertConditionTable over the set bits of `alertBits`.
std::int32_t GetAlertConditions(std::uint16_t alertBits, std::uint32_t* mask) noexcept;

// The class and condition bits of the first CodeConditionTable row that
// matches `statusCode`; both 0 when none does.
std::int32_t GetCodeCondition(std::uint16_t statusCode, std::uint8_t* errorClass,
                              std::uint32_t* conditionBits) noexcept;

}  // namespace prnstat
