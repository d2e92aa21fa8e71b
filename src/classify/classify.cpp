#include "classify/classify.h"

#include <bit>

#include "classify/condition_tables.h"
#include "prnstat.h"

namespace prnstat {
namespace {

bool RowMatches(const CodeConditionRow& row, std::int32_t code) noexcept {
  if (row.lowCode == code) {
    return true;
  }
  if (row.highCode == kSingleCode) {
    return false;
  }
  return row.lowCode <= code && code <= row.highCode;
}

// Error conditions of the flag rule: flag nibbles 0, 1 and 2 go to condition
// bits 0-3, 8-11 and 16-19.
std::uint32_t FlagRuleConditions(std::uint16_t statusCode, std::uint16_t statusFlags) noexcept {
  if (statusCode != kFlagRuleCode || statusFlags < kFlagRuleLow || statusFlags > kFlagRuleHigh) {
    return 0;
  }
  const std::uint32_t flags = statusFlags;
  return (flags & 0x000Fu) | ((flags & 0x00F0u) << 4) | ((flags & 0x0F00u) << 8);
}

}  // namespace

std::int32_t GetAlertConditions(std::uint16_t alertBits, std::uint32_t* mask) noexcept {
  if (mask == nullptr) {
    return ERR_BAD_PARAM;
  }
  std::uint32_t conditions = 0;
  for (unsigned bits = alertBits; bits != 0; bits &= bits - 1) {  // each set bit, lowest first
    conditions |= AlertConditionTable[static_cast<unsigned>(std::countr_zero(bits))];
  }
  *mask = conditions;
  return RESULT_OK;
}

std::int32_t GetCodeCondition(std::uint16_t statusCode, std::uint8_t* errorClass,
                              std::uint32_t* conditionBits) noexcept {
  if (statusCode == 0 || errorClass == nullptr || conditionBits == nullptr) {
    return ERR_BAD_PARAM;
  }
  *errorClass = 0;
  *conditionBits = 0;
  const std::int32_t code = statusCode;
  for (const CodeConditionRow& row : CodeConditionTable) {
    if (row.lowCode == 0) {
      break;
    }
    if (RowMatches(row, code)) {
      *conditionBits = row.fieldMask != 0
                           ? (static_cast<std::uint32_t>(code) & row.fieldMask) << row.fieldShift
                           : row.conditionBits;
      *errorClass = row.errorClass;
      break;
    }
  }
  return RESULT_OK;
}

std::int32_t ClassifyStatus(std::uint16_t statusCode, std::uint16_t alertBits,
                            std::uint16_t statusFlags, std::uint32_t* conditionMask,
                            std::uint32_t* errorConditionMask) noexcept {
  *conditionMask = 0;
  *errorConditionMask = 0;
  GetAlertConditions(alertBits, conditionMask);
  std::uint8_t errorClass = 0;
  std::uint32_t codeBits = 0;
  const std::int32_t result = GetCodeCondition(statusCode, &errorClass, &codeBits);
  if (result != RESULT_OK) {
    return result;
  }
  if (errorClass == 0) {
    *conditionMask |= codeBits;
  } else {
    *errorConditionMask |= codeBits;
  }
  *errorConditionMask |= FlagRuleConditions(statusCode, statusFlags);
  *conditionMask |= *errorConditionMask;
  return RESULT_OK;
}

}  // namespace prnstat
