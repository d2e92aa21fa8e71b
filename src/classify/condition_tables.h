// The printer model's condition tables: which condition bits each alert bit
// and each status code raises.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace prnstat {

// Condition bits of conditionMask and errorConditionMask. Bits 0-3 and 8-11
// form two groups of four members.
namespace condition {
inline constexpr std::uint32_t kBit0 = 0x00000001;
inline constexpr std::uint32_t kBit1 = 0x00000002;
inline constexpr std::uint32_t kBit2 = 0x00000004;
inline constexpr std::uint32_t kBit3 = 0x00000008;
inline constexpr std::uint32_t kBit8 = 0x00000100;
inline constexpr std::uint32_t kBit9 = 0x00000200;
inline constexpr std::uint32_t kBit10 = 0x00000400;
inline constexpr std::uint32_t kBit11 = 0x00000800;
inline constexpr std::uint32_t kBit16 = 0x00010000;
inline constexpr std::uint32_t kBit17 = 0x00020000;
inline constexpr std::uint32_t kBit18 = 0x00040000;
inline constexpr std::uint32_t kBit19 = 0x00080000;
inline constexpr std::uint32_t kBit20 = 0x00100000;
inline constexpr std::uint32_t kBit23 = 0x00800000;
}  // namespace condition

// Condition bits for each bit of alertBits, indexed by bit number.
inline constexpr std::array<std::uint32_t, 16> AlertConditionTable = {
    condition::kBit8,   // alert bit 0
    condition::kBit16,  // 1
    condition::kBit17,  // 2
    condition::kBit18,  // 3
    condition::kBit19,  // 4
    condition::kBit0,   // 5
    condition::kBit0,   // 6
    condition::kBit1,   // 7
    condition::kBit2,   // 8
    condition::kBit3,   // 9
    condition::kBit8,   // 10
    condition::kBit9,   // 11
    condition::kBit10,  // 12
    condition::kBit11,  // 13
    condition::kBit23,  // 14
    condition::kBit20,  // 15
};

// One status code (highCode -1) or an inclusive range of codes. With a
// non-zero fieldMask the row contributes (code & fieldMask) << fieldShift in
// place of conditionBits. errorClass 0 raises plain conditions, any other
// value error conditions.
struct CodeConditionRow {
  std::int32_t lowCode;
  std::int32_t highCode;
  std::uint32_t conditionBits;
  std::uint16_t fieldMask;
  std::uint8_t fieldShift;
  std::uint8_t errorClass;
};

inline constexpr std::int32_t kSingleCode = -1;

// Whether the row covers `code`: its one code, or a code of its range.
constexpr bool RowMatches(const CodeConditionRow& row, std::int32_t code) noexcept {
  if (row.lowCode == code) {
    return true;
  }
  if (row.highCode == kSingleCode) {
    return false;
  }
  return row.lowCode <= code && code <= row.highCode;
}

// The row's condition bits for a code it matches.
constexpr std::uint32_t RowConditionBits(const CodeConditionRow& row, std::int32_t code) noexcept {
  return row.fieldMask != 0 ? (static_cast<std::uint32_t>(code) & row.fieldMask) << row.fieldShift
                            : row.conditionBits;
}

// Walked from the first row; the row with lowCode 0 ends it.
inline constexpr std::array<CodeConditionRow, 16> CodeConditionTable = {{
    {2001, kSingleCode, 0x00000001, 0x0000, 0, 0},
    {2012, kSingleCode, 0x00020000, 0x0000, 0, 0},
    {2017, 2031, 0x0000000F, 0x000F, 0, 0},  // 0x7E1-0x7EF: code bits 0-3 to bits 0-3
    {2049, 2063, 0x00000F00, 0x000F, 8, 0},  // 0x801-0x80F: code bits 0-3 to bits 8-11
    {2562, kSingleCode, 0x00040000, 0x0000, 0, 0},
    {2563, kSingleCode, 0x00080000, 0x0000, 0, 0},
    {2566, kSingleCode, 0x00000001, 0x0000, 0, 0},
    {4001, kSingleCode, 0x00000001, 0x0000, 0, 1},
    {4028, kSingleCode, 0x00000100, 0x0000, 0, 1},
    {4029, kSingleCode, 0x00010000, 0x0000, 0, 1},
    {4030, kSingleCode, 0x00020000, 0x0000, 0, 1},
    {4065, 4079, 0x0000000F, 0x000F, 0, 1},  // 0xFE1-0xFEF: code bits 0-3 to bits 0-3
    {4223, kSingleCode, 0x00040000, 0x0000, 0, 1},
    {4224, kSingleCode, 0x00080000, 0x0000, 0, 1},
    {4230, kSingleCode, 0x00000001, 0x0000, 0, 1},
    {0, 0, 0x00000000, 0x0000, 0, 0},  // end row
}};

static_assert(sizeof(CodeConditionRow) == 16);

// Where a walk of `rows` from the first stops: the first row with lowCode 0,
// or rows.size() when there is none.
constexpr std::size_t EndRowOf(std::span<const CodeConditionRow> rows) noexcept {
  std::size_t row = 0;
  while (row < rows.size() && rows[row].lowCode != 0) ++row;
  return row;
}

// The walk and the lookup made of the table at compile time both end at the
// end row: it is the table's last row, and nothing lies after it.
inline constexpr std::size_t kCodeConditionEndRow = EndRowOf(CodeConditionTable);
static_assert(kCodeConditionEndRow == CodeConditionTable.size() - 1,
              "the end row is the last row of CodeConditionTable");

// Status code whose flag word raises error conditions of its own.
inline constexpr std::uint16_t kFlagRuleCode = 4236;  // 0x108C
inline constexpr std::uint16_t kFlagRuleLow = 0x6000;
inline constexpr std::uint16_t kFlagRuleHigh = 0x7FFF;

}  // namespace prnstat
