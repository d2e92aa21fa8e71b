// Condition classification of status code, alert bits and flag word.
#include "classify/classify.h"

#include <bit>
#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "classify/condition_tables.h"
#include "support/case_name.h"

#include "prnstat.h"

namespace prnstat {
namespace {

PRNSTAT_PRINT_ROWS_BY_NAME

// The walks the compile-time tables are made to agree with: the OR of
// AlertConditionTable over the set bits of `alertBits`, bit by bit, and the
// first CodeConditionTable row that matches `statusCode`, row by row up to
// the end row.
std::uint32_t WalkAlertBits(std::uint16_t alertBits) {
  std::uint32_t conditions = 0;
  // Clearing the lowest set bit each round ends the loop after as many rounds as there are set
  // bits. For 0x0021 it takes entry 0 (0x100) and then entry 5 (0x1), giving 0x101; for 0 it takes
  // none.
  for (unsigned bits = alertBits; bits != 0; bits &= bits - 1) {  // each set bit, lowest first
    conditions |= AlertConditionTable[static_cast<unsigned>(std::countr_zero(bits))];
  }
  return conditions;
}

CodeCondition WalkCodeRows(std::uint16_t statusCode) {
  const std::int32_t code = statusCode;
  for (const CodeConditionRow& row : CodeConditionTable) {
    if (row.lowCode == 0) {
      break;
    }
    // The first match wins, so the order of the rows counts if two of them cover the same code.
    if (RowMatches(row, code)) {
      return {row.errorClass, RowConditionBits(row, code)};
    }
  }
  // No row matched: error class and bits are both 0, which is also what CodeConditionOf must give
  // for such a code.
  return {};
}

// One call of ClassifyStatus and its full outcome. conditionMask holds plain and error conditions
// together; errorConditionMask holds the error ones alone.
struct ClassifyCase {
  const char* name;
  std::uint16_t statusCode, alertBits, statusFlags;
  std::int32_t result;
  std::uint32_t conditionMask, errorConditionMask;
};

class ClassifyStatusTest : public ::testing::TestWithParam<ClassifyCase> {};

TEST_P(ClassifyStatusTest, Masks) {
  const ClassifyCase& c = GetParam();
  // Both masks start at a value no case expects, so an output that ClassifyStatus left unwritten
  // would fail the comparison. This covers the ERR_BAD_PARAM cases too: status code 0 must still
  // store the alert mask and an error mask of 0.
  std::uint32_t mask = 0xDEADBEEF, errorMask = 0xDEADBEEF;
  EXPECT_EQ(ClassifyStatus(c.statusCode, c.alertBits, c.statusFlags, &mask, &errorMask), c.result);
  EXPECT_EQ(mask, c.conditionMask);
  EXPECT_EQ(errorMask, c.errorConditionMask);
}

// Cases go by source: alert bits alone, codes at and just outside the range ends, then the flag
// rule of code 4236. In ErrorAndAlertCombine, alert bit 15 gives 0x100000 and code 4224 gives the
// error bit 0x80000, so the mask is 0x180000 but the error mask only 0x80000. In FlagRuleBits0158,
// the flag word 0x6123 keeps 3 in place, moves 2 to 0x200 and 1 to 0x10000, which makes 0x10203.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClassifyStatusTest,
    ::testing::Values(
        // Status code 0 fails after the alert mask is in place.
        ClassifyCase{"CodeZero", 0, 0x0001, 0, ERR_BAD_PARAM, 0x00000100, 0},
        ClassifyCase{"CodeZeroWithFlagRuleRange", 0, 0, 0x7FFF, ERR_BAD_PARAM, 0, 0},
        ClassifyCase{"AllAlertsUnknownCode", 1, 0xFFFF, 0, RESULT_OK, 0x009F0F0F, 0},
        ClassifyCase{"Alert0", 1, 0x0001, 0, RESULT_OK, 0x00000100, 0},
        ClassifyCase{"Alert10", 1, 0x0400, 0, RESULT_OK, 0x00000100, 0},
        ClassifyCase{"Alert5", 1, 0x0020, 0, RESULT_OK, 0x00000001, 0},
        ClassifyCase{"Alert6", 1, 0x0040, 0, RESULT_OK, 0x00000001, 0},
        ClassifyCase{"Code2017", 2017, 0, 0, RESULT_OK, 0x00000001, 0},
        ClassifyCase{"Code2031", 2031, 0, 0, RESULT_OK, 0x0000000F, 0},
        ClassifyCase{"Code2021FieldNotConditionBits", 2021, 0, 0, RESULT_OK, 0x00000005, 0},
        ClassifyCase{"Code2049", 2049, 0, 0, RESULT_OK, 0x00000100, 0},
        ClassifyCase{"Code2063", 2063, 0, 0, RESULT_OK, 0x00000F00, 0},
        ClassifyCase{"Code2016", 2016, 0, 0, RESULT_OK, 0, 0},
        ClassifyCase{"Code2032", 2032, 0, 0, RESULT_OK, 0, 0},
        ClassifyCase{"Code2048", 2048, 0, 0, RESULT_OK, 0, 0},
        ClassifyCase{"Code2064", 2064, 0, 0, RESULT_OK, 0, 0},
        ClassifyCase{"Code4065", 4065, 0, 0, RESULT_OK, 0x00000001, 0x00000001},
        ClassifyCase{"Code4079", 4079, 0, 0, RESULT_OK, 0x0000000F, 0x0000000F},
        ClassifyCase{"Code4028Alert0", 4028, 0x0001, 0, RESULT_OK, 0x00000100, 0x00000100},
        ClassifyCase{"Code2012", 2012, 0, 0, RESULT_OK, 0x00020000, 0},
        ClassifyCase{"Code4030", 4030, 0, 0, RESULT_OK, 0x00020000, 0x00020000},
        ClassifyCase{"ErrorAndAlertCombine", 4224, 0x8000, 0, RESULT_OK, 0x00180000, 0x00080000},
        ClassifyCase{"FlagRuleAll", 4236, 0, 0x7FFF, RESULT_OK, 0x000F0F0F, 0x000F0F0F},
        ClassifyCase{"FlagRuleBits0158", 4236, 0, 0x6123, RESULT_OK, 0x00010203, 0x00010203},
        ClassifyCase{"FlagRuleLowEnd", 4236, 0, 0x6000, RESULT_OK, 0, 0},
        ClassifyCase{"FlagRuleBit12Ignored", 4236, 0, 0x7000, RESULT_OK, 0, 0},
        ClassifyCase{"FlagRuleBelowRange", 4236, 0, 0x5FFF, RESULT_OK, 0, 0},
        ClassifyCase{"FlagRuleAboveRange", 4236, 0, 0x8000, RESULT_OK, 0, 0},
        ClassifyCase{"FlagRuleWithAlerts", 4236, 0x0020, 0x6010, RESULT_OK, 0x00000101, 0x00000100},
        ClassifyCase{"FlagsIgnoredForOtherCodes", 4235, 0, 0x7FFF, RESULT_OK, 0, 0}),
    test::CaseName());

// Reference: which code raises which bits, from the model's summary of
// condition bits (independent of the row walk).
void ReferenceCodeBits(std::uint16_t code, std::uint32_t& plain, std::uint32_t& error) {
  static const std::map<int, std::uint32_t> plainSingles = {
      {2001, 0x1}, {2566, 0x1}, {2012, 0x20000}, {2562, 0x40000}, {2563, 0x80000}};
  static const std::map<int, std::uint32_t> errorSingles = {
      {4001, 0x1},     {4230, 0x1},     {4028, 0x100},  {4029, 0x10000},
      {4030, 0x20000}, {4223, 0x40000}, {4224, 0x80000}};
  // Both outputs are cleared first, so a code that no rule below names yields 0 and 0. No single
  // code lies inside one of the three ranges, so no later rule overwrites an earlier answer.
  plain = error = 0;
  if (auto it = plainSingles.find(code); it != plainSingles.end()) plain = it->second;
  if (auto it = errorSingles.find(code); it != errorSingles.end()) error = it->second;
  // Codes 2017 to 2031 carry their bits in the low four bits of the code: 2021 is 0x7E5 and raises
  // 0x5. The base code 2016 has none of them set and raises nothing.
  if ((code & 0xFFF0) == 0x7E0 && (code & 0xF) != 0) plain = code & 0xFu;
  // The same scheme from 2048, shifted up by eight: 2049 raises 0x100 and 2063 raises 0xF00.
  if ((code & 0xFFF0) == 0x800 && (code & 0xF) != 0) plain = (code & 0xFu) << 8;
  // The same scheme from 4064, unshifted, but as error conditions: 4079 is 0xFEF and raises 0xF.
  if ((code & 0xFFF0) == 0xFE0 && (code & 0xF) != 0) error = code & 0xFu;
}

TEST(ClassifyStatusTest, EveryStatusCodeMatchesTheReference) {
  // The counter is wider than a status code, since a 16-bit one would wrap to 0 after 0xFFFF and
  // never end the loop. Code 0 is left out because ClassifyStatus refuses it.
  for (std::uint32_t code = 1; code <= 0xFFFF; ++code) {
    std::uint32_t mask = 0, errorMask = 0, plain = 0, error = 0;
    ReferenceCodeBits(static_cast<std::uint16_t>(code), plain, error);
    ASSERT_EQ(ClassifyStatus(static_cast<std::uint16_t>(code), 0, 0, &mask, &errorMask), RESULT_OK);
    ASSERT_EQ(errorMask, error) << code;
    // With no alerts and no flags, the code is the only source of bits, so the mask must be
    // exactly its plain and error bits together.
    ASSERT_EQ(mask, plain | error) << code;
  }
}

TEST(ClassifyStatusTest, OnlyDefinedConditionBitsAreEverRaised) {
  // The same value that the AllAlertsUnknownCode case expects when all sixteen alert bits are set.
  // Codes and flags may raise bits only from within this set.
  constexpr std::uint32_t kDefinedBits = 0x009F0F0F;
  // Steps of 7 from 1 still land on 4236, the code with the flag rule, and the flag steps include
  // 0x6FF9 and 0x7FF8, both inside that rule's range. A change of either step can lose this
  // coverage.
  for (std::uint32_t code = 1; code <= 0xFFFF; code += 7) {
    for (std::uint32_t flags = 0; flags <= 0xFFFF; flags += 0x0FFF) {
      std::uint32_t mask = 0, errorMask = 0;
      ClassifyStatus(static_cast<std::uint16_t>(code), static_cast<std::uint16_t>(code * 31),
                     static_cast<std::uint16_t>(flags), &mask, &errorMask);
      ASSERT_EQ(mask & ~kDefinedBits, 0u);
      ASSERT_EQ(errorMask & ~mask, 0u) << "error conditions are conditions too";
    }
  }
}

TEST(AlertConditionsOfTest, EachAlertBitRaisesItsCondition) {
  // Indexed by alert bit number. Conditions are not unique to a bit: bits 0 and 10 both raise
  // 0x100, and bits 5 and 6 both raise 0x1, which is why each bit is tried alone.
  const std::uint32_t expected[16] = {0x100, 0x10000, 0x20000,  0x40000, 0x80000, 0x1,
                                      0x1,   0x2,     0x4,      0x8,     0x100,   0x200,
                                      0x400, 0x800,   0x800000, 0x100000};
  for (int bit = 0; bit < 16; ++bit) {
    EXPECT_EQ(AlertConditionsOf(static_cast<std::uint16_t>(1u << bit)), expected[bit])
        << "alert bit " << bit;
  }
}

TEST(CodeConditionOfTest, ClassAndBitsOfTheMatchingRowOrNone) {
  const CodeCondition matched = CodeConditionOf(4001);
  EXPECT_EQ(matched.errorClass, 1);
  EXPECT_EQ(matched.bits, 1u);
  const CodeCondition none = CodeConditionOf(5);  // no row: both 0
  EXPECT_EQ(none.errorClass, 0);
  EXPECT_EQ(none.bits, 0u);
}

// Where the walk of a table stops: at its first end row, wherever that lies,
// so that a table whose end row is not its last (the compile-time check on
// CodeConditionTable refuses such a table) is told apart.
struct EndRowCase {
  const char* name;
  std::vector<CodeConditionRow> rows;
  // Expected index of the first end row, or the number of rows when there is no end row.
  std::size_t endRow;
};

class EndRowOfTest : public ::testing::TestWithParam<EndRowCase> {};

TEST_P(EndRowOfTest, IsTheFirstRowWithCodeZero) {
  const EndRowCase& c = GetParam();
  EXPECT_EQ(EndRowOf(c.rows), c.endRow);
}

constexpr CodeConditionRow kRow{2001, kSingleCode, 0x1, 0, 0, 0};
// An end row is told by its code of 0.
constexpr CodeConditionRow kEnd{0, 0, 0, 0, 0, 0};

// RowsAfterIt and TwoEndRows expect 1, so a search from the back would fail them. None expects 2,
// one past its last row.
INSTANTIATE_TEST_SUITE_P(Tables, EndRowOfTest,
                         ::testing::Values(EndRowCase{"Last", {kRow, kRow, kEnd}, 2},
                                           EndRowCase{"OnlyRow", {kEnd}, 0},
                                           EndRowCase{"RowsAfterIt", {kRow, kEnd, kRow}, 1},
                                           EndRowCase{"TwoEndRows", {kRow, kEnd, kEnd}, 1},
                                           EndRowCase{"None", {kRow, kRow}, 2}),
                         test::CaseName());

// The tables ClassifyStatus takes against the walks they are made from.
TEST(AlertConditionsOfTest, AgreesWithTheBitWalkForEveryAlertWord) {
  for (std::uint32_t bits = 0; bits <= 0xFFFF; ++bits) {
    ASSERT_EQ(AlertConditionsOf(static_cast<std::uint16_t>(bits)),
              WalkAlertBits(static_cast<std::uint16_t>(bits)))
        << bits;
  }
}

TEST(CodeConditionOfTest, AgreesWithTheRowWalkForEveryStatusCode) {
  // Starts at 1, so the two are not compared for code 0, which ClassifyStatus answers with
  // ERR_BAD_PARAM.
  for (std::uint32_t code = 1; code <= 0xFFFF; ++code) {
    const CodeCondition walked = WalkCodeRows(static_cast<std::uint16_t>(code));
    const CodeCondition looked = CodeConditionOf(static_cast<std::uint16_t>(code));
    ASSERT_EQ(looked.errorClass, walked.errorClass) << code;
    ASSERT_EQ(looked.bits, walked.bits) << code;
  }
}

// ClassifyStatus, made of the tables, against the same masks made of the
// walks, over codes, alert words and flag words together.
TEST(ClassifyStatusTest, AgreesWithTheWalksOverCodesAlertsAndFlags) {
  // The step is chosen from the current code: the sweep goes from 1989 to 2002, then through each
  // code up to 4301, and in steps of 13 from there. This keeps it dense where most of the listed
  // codes lie.
  for (std::uint32_t code = 0; code <= 0xFFFF; code += (code >= 1990 && code <= 4300) ? 1 : 13) {
    for (std::uint32_t flags = 0; flags <= 0xFFFF; flags += 0x0FFF) {
      // Mixes code and flags so that the alert word changes with both; the cast keeps the low 16
      // bits. Code 1 with flags 0 gives 0x9E37.
      const auto alerts = static_cast<std::uint16_t>(code * 40503u + flags);
      std::uint32_t mask = 0xDEADBEEF, errorMask = 0xDEADBEEF;
      const std::int32_t result =
          ClassifyStatus(static_cast<std::uint16_t>(code), alerts,
                         static_cast<std::uint16_t>(flags), &mask, &errorMask);
      const std::uint32_t alertMask = WalkAlertBits(alerts);
      // Code 0 is checked apart: the call fails, yet the alert mask must be stored and the error
      // mask must be 0 for every flag word.
      if (code == 0) {
        ASSERT_EQ(result, ERR_BAD_PARAM);
        ASSERT_EQ(mask, alertMask);
        ASSERT_EQ(errorMask, 0u);
        continue;
      }
      const auto [errorClass, codeBits] = WalkCodeRows(static_cast<std::uint16_t>(code));
      // A nonzero error class sends the row's bits to the error mask; with class 0 they count only
      // as plain conditions.
      std::uint32_t expectedError = errorClass != 0 ? codeBits : 0;
      if (code == 4236 && flags >= 0x6000 && flags <= 0x7FFF) {
        // Spreads three groups of four flag bits to bits 0, 8 and 16 upwards and drops the top
        // four. For 0x6FF9 this gives 0x9, 0xF00 and 0xF0000, together 0xF0F09.
        expectedError |= (flags & 0xFu) | ((flags & 0xF0u) << 4) | ((flags & 0xF00u) << 8);
      }
      // The error bits are added to the full mask as well, so the error mask stays a subset of it.
      const std::uint32_t expected = alertMask | (errorClass == 0 ? codeBits : 0) | expectedError;
      ASSERT_EQ(result, RESULT_OK);
      ASSERT_EQ(errorMask, expectedError) << code << " " << flags;
      ASSERT_EQ(mask, expected) << code << " " << flags;
    }
  }
}

}  // namespace
}  // namespace prnstat
