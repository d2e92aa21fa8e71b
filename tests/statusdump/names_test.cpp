// statusdump's names and meanings of result codes: those of the host header's
// PRNSTAT_RESULT_CODES list, and fallbacks for any other value.
#include <cstdint>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "names.h"
#include "prnstat.h"

namespace statusdump {
namespace {

struct NameCase {
  std::int32_t result;
  const char* name;
};

TEST(ResultNamesTest, NamesEachCodeAndNothingElse) {
  // The last three rows sit right beside listed codes: 1 above 0, -2 below -1 and -114 below -113.
  // A lookup that accepted a range instead of exact values would name one of them.
  constexpr NameCase kCases[] = {
      {0, "RESULT_OK"},
      {-1, "ERR_FAILED"},
      {-101, "ERR_NO_MEMORY"},
      {-102, "ERR_NULL_BUFFER"},
      {-105, "ERR_BUFFER_TOO_SMALL"},
      {-107, "ERR_UNEXPECTED_REPLY"},
      {-111, "ERR_BAD_REPLY"},
      {-112, "ERR_BAD_SIZE"},
      {-113, "ERR_BAD_PARAM"},
      {1, "UNKNOWN"},
      {-2, "UNKNOWN"},
      {-114, "UNKNOWN"},
  };
  for (const NameCase& c : kCases) EXPECT_STREQ(ResultName(c.result), c.name) << c.result;
}

struct CodeRow {
  std::int32_t result;
  const char* meaning;
};
// PRNSTAT_RESULT_CODES applies this macro to each of its entries, and the trailing comma makes
// each one an array element. The rows therefore follow the header without being edited here.
#define STATUSDUMP_TEST_ROW(code, meaning) {code, meaning},
constexpr CodeRow kHeaderCodes[] = {PRNSTAT_RESULT_CODES(STATUSDUMP_TEST_ROW)};
#undef STATUSDUMP_TEST_ROW

TEST(ResultNamesTest, GivesEachCodeTheMeaningOfTheHeader) {
  std::set<std::int32_t> seen;
  for (const CodeRow& row : kHeaderCodes) {
    // insert().second is false when the value is already in the set, which is how a code listed
    // twice shows up.
    EXPECT_TRUE(seen.insert(row.result).second) << row.result << " is listed twice";
    EXPECT_NE(std::string(row.meaning), "") << row.result;
    EXPECT_STREQ(ResultMeaning(row.result), row.meaning) << row.result;
  }
  // 1 is not a listed code, so it must get the fallback text.
  EXPECT_STREQ(ResultMeaning(1), "unexpected result");
}

}  // namespace
}  // namespace statusdump
