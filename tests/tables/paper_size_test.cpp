// Paper-size resource numbers.
#include "tables/paper_size.h"

#include <set>

#include <gtest/gtest.h>

#include "prnstat.h"
#include "support/case_name.h"

namespace prnstat {
namespace {

// Checks how LookUpPaperSzResource turns a paper code into a resource number. An unlisted code is
// not an error: it gives RESULT_OK with 1522. Rows pin chosen codes, and a sweep over 0 to 255
// then checks the listed codes as a whole.
PRNSTAT_PRINT_ROWS_BY_NAME

struct PaperCase {
  const char* name;
  std::int32_t paperSize;
  std::int32_t resourceID;
};

class GetPaperSzResourceIDTest : public ::testing::TestWithParam<PaperCase> {};

TEST_P(GetPaperSzResourceIDTest, Answers) {
  const PaperCase& c = GetParam();
  std::int32_t resourceID = 0;
  EXPECT_EQ(LookUpPaperSzResource(c.paperSize, &resourceID), RESULT_OK);
  EXPECT_EQ(resourceID, c.resourceID);
}

// Cut to a byte, 256 would become 0 and answer 1520, and -1 would become 255 and answer 1521.
// Expecting 1522 for both shows that the full value is compared.
INSTANTIATE_TEST_SUITE_P(
    Codes, GetPaperSzResourceIDTest,
    ::testing::Values(PaperCase{"Zero", 0, 1520}, PaperCase{"FirstRow13", 13, 1501},
                      PaperCase{"LastRow66", 66, 1529}, PaperCase{"Code255", 255, 1521},
                      PaperCase{"Code77", 77, 1536}, PaperCase{"Code72", 72, 1523},
                      PaperCase{"Unknown1", 1, 1522}, PaperCase{"Unknown12", 12, 1522},
                      PaperCase{"Unknown17", 17, 1522}, PaperCase{"Unknown100", 100, 1522},
                      PaperCase{"Unknown254", 254, 1522}, PaperCase{"NotCutTo256", 256, 1522},
                      PaperCase{"NotCutTo270", 270, 1522}, PaperCase{"Minus1", -1, 1522}),
    test::CaseName());

TEST(GetPaperSzResourceIDTest, NullResourceID) {
  EXPECT_EQ(LookUpPaperSzResource(13, nullptr), ERR_BAD_PARAM);
}

TEST(GetPaperSzResourceIDTest, ListedCodesMapOntoEveryNumberButTheDefault) {
  // A multiset keeps duplicates, so two codes that share a resource number make the comparison
  // fail; a plain set would hide that.
  std::multiset<std::int32_t> numbers;
  for (std::int32_t code = 0; code < 256; ++code) {
    std::int32_t resourceID = 0;
    ASSERT_EQ(LookUpPaperSzResource(code, &resourceID), RESULT_OK);
    if (resourceID != DEFAULT_PAPER_SZ_RESOURCE_ID) numbers.insert(resourceID);
  }
  std::multiset<std::int32_t> expected;
  // 1501 to 1536 without 1522 is 35 numbers, so exactly 35 of the 256 codes must give something
  // other than the default.
  for (std::int32_t n = 1501; n <= 1536; ++n) {
    if (n != 1522) expected.insert(n);
  }
  EXPECT_EQ(numbers, expected);
}

}  // namespace
}  // namespace prnstat
