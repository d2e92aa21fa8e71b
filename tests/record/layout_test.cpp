// Block layout: the area offsets and block size for given counts.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "support/case_name.h"

#include "record/block_layout.h"

namespace prnstat {
namespace {

PRNSTAT_PRINT_ROWS_BY_NAME

struct LayoutCase {
  const char* name;
  ItemCounts counts;
  AreaOffsets expected;
};

class PlaceAreasTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(PlaceAreasTest, AreasFollowEachOtherWithoutGaps) {
  const LayoutCase& c = GetParam();
  const auto areas = PlaceAreas(c.counts);
  ASSERT_TRUE(areas.has_value());
  EXPECT_EQ(areas->itemsA, c.expected.itemsA);
  EXPECT_EQ(areas->itemsB, c.expected.itemsB);
  EXPECT_EQ(areas->itemsC, c.expected.itemsC);
  EXPECT_EQ(areas->detail, c.expected.detail);
  EXPECT_EQ(areas->name, c.expected.name);
  EXPECT_EQ(areas->size, c.expected.size);
}

// Each row: counts A, B, C; then itemsA, itemsB, itemsC, detail, name, size.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Counts, PlaceAreasTest,
    ::testing::Values(
        LayoutCase{"Empty", {0, 0, 0},  {204, 204, 204, 204, 220, 285}},
        LayoutCase{"Full",  {4, 1, 6},  {204, 220, 224, 272, 288, 353}},
        LayoutCase{"OnlyB", {0, 50, 0}, {204, 204, 404, 404, 420, 485}},
        LayoutCase{"OnlyC", {0, 0, 2},  {204, 204, 204, 220, 236, 301}},
        // The largest counts whose block still fits in 32 bits.
        LayoutCase{"LargestA", {1073741752, 0, 0},
                   {204, 4294967212, 4294967212, 4294967212, 4294967228, 4294967293}}),
    test::CaseName());
// clang-format on

TEST(PlaceAreasTest, RefusesCountsWhoseBlockSizeWouldWrap) {
  EXPECT_FALSE(PlaceAreas({1073741753, 0, 0}).has_value());  // 4294967297 bytes
  EXPECT_FALSE(PlaceAreas({0, 0, 0x20000000}).has_value());  // 8 * 2^29 wraps to 0
  EXPECT_FALSE(PlaceAreas({0x40000000, 0x40000000, 0}).has_value());
  EXPECT_FALSE(PlaceAreas({UINT32_MAX, UINT32_MAX, UINT32_MAX}).has_value());
}

// 32-bit targets sum small counts in 32 bits and the rest in 64; every
// target must agree with a plain 64-bit sum, above all near the 32-bit limit,
// where one count alone or two or three together push the size over it.
TEST(PlaceAreasTest, AgreesWithSixtyFourBitSumsNearTheLimit) {
  constexpr std::array<std::uint32_t, 13> kCounts{
      0,          1,          50,         0x0FFFFFFF, 0x1FFFFFDC, 0x1FFFFFFF, 0x20000000,
      0x3FFFFFB8, 0x3FFFFFB9, 0x3FFFFFFF, 0x40000000, 0x7FFFFFFF, UINT32_MAX};
  for (const std::uint32_t a : kCounts) {
    for (const std::uint32_t b : kCounts) {
      for (const std::uint32_t c : kCounts) {
        const std::uint64_t size = std::uint64_t{kHeaderSize} + 4ull * a + 4ull * b + 8ull * c +
                                   sizeof(StatusDetail) + kNameTextSize;
        const auto areas = PlaceAreas({a, b, c});
        ASSERT_EQ(areas.has_value(), size <= UINT32_MAX) << a << " " << b << " " << c;
        if (areas) {
          EXPECT_EQ(areas->size, size);
          EXPECT_EQ(areas->itemsC, kHeaderSize + 4ull * a + 4ull * b);
        }
      }
    }
  }
}

}  // namespace
}  // namespace prnstat
