// Fill operations: item arrays and the name text.
#include "record/fill.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

using namespace std::string_literals;

#include <gtest/gtest.h>

#include "support/case_name.h"

namespace prnstat {
namespace {

// Runs the fills over small arrays and compares the items field by field: levels with packed
// two-bit states, levels alone, and raw values between two runs of codes. Static assertions then
// hold the bound that AtMost carries to the number of source bytes, so an oversized destination
// does not compile, and the last suite checks the run-time counterpart, BoundedAreas::Of, on
// counts read from a record. The tests share no state; each builds its own items and sources.
PRNSTAT_PRINT_ROWS_BY_NAME

constexpr LevelItem kUntouchedLevel{0xAA, 0xAA, 0xAA, 0xAA};

TEST(FillStateItemsTest, StateBitsFollowTheShiftSequence0642) {
  // 0xE4 = 11 10 01 00: element 0 takes bits 0-1, 1 bits 6-7, 2 bits 4-5, 3 bits 2-3.
  std::array<LevelItem, 4> items{};
  const std::array<std::uint8_t, 4> levels{10, 20, 30, 40};
  FillStateItems<4>(std::span(items), levels, 0xE4);
  const std::array<std::uint8_t, 4> expectedStates{0, 3, 2, 1};
  for (std::size_t i = 0; i < items.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(items[i].valid, 1);
    EXPECT_EQ(items[i].index, i);
    EXPECT_EQ(items[i].level, levels[i]);
    EXPECT_EQ(items[i].state, expectedStates[i]);
  }
}

TEST(FillStateItemsTest, ShiftSequenceRepeatsEveryFourElements) {
  std::array<LevelItem, 9> items{};
  std::array<std::uint8_t, 9> levels{};
  // Element 0 takes bits 0-1 (3), element 1 bits 6-7 (0), element 2 bits 4-5 (1), element 3 bits
  // 2-3 (2). Element 4 starts over at bits 0-1, so a single state byte serves any number of
  // elements.
  FillStateItems<9>(std::span(items), levels, 0x1B);  // 00 01 10 11
  const std::array<std::uint8_t, 9> expectedStates{3, 0, 1, 2, 3, 0, 1, 2, 3};
  for (std::size_t i = 0; i < items.size(); ++i) {
    EXPECT_EQ(items[i].state, expectedStates[i]) << "element " << i;
  }
}

TEST(FillStateItemsTest, LevelFFIsInvalidAndLevelZeroIsValid) {
  std::array<LevelItem, 3> items{};
  // 0xFE sits just below the one invalid level. An invalid level is still stored as it came, so a
  // reader has to look at valid and not at level.
  const std::array<std::uint8_t, 3> levels{0x00, 0xFF, 0xFE};
  FillStateItems<3>(std::span(items), levels, 0);
  EXPECT_EQ(items[0].valid, 1);
  EXPECT_EQ(items[1].valid, 0);
  EXPECT_EQ(items[1].level, 0xFF);
  EXPECT_EQ(items[2].valid, 1);
}

TEST(FillStateItemsTest, NoElementsWritesNothing) {
  std::array<LevelItem, 1> items{kUntouchedLevel};
  const std::array<std::uint8_t, 1> levels{0x10};
  // The bound of 1 is a maximum, not a count: the span handed over has no elements. The level 0x10
  // would give valid 1 if element 0 were written after all, so the mark 0xAA would be lost.
  FillStateItems<1>(std::span(items).first<0>(), levels, 0xFF);
  EXPECT_EQ(items[0].valid, 0xAA);
}

TEST(FillLevelItemsTest, StateIsZeroAndIndexIsLowEightBitsOfPosition) {
  // More than 256 elements, so that the index outgrows its eight bits: position 299 is stored as
  // 299 - 256 = 43. From there on an index no longer names a single element.
  std::array<LevelItem, 300> items{};
  std::array<std::uint8_t, 300> levels{};
  levels[0] = 0xFF;
  levels[299] = 7;
  FillLevelItems<300>(std::span(items), levels);
  EXPECT_EQ(items[0].valid, 0);
  EXPECT_EQ(items[1].valid, 1);
  EXPECT_EQ(items[299].level, 7);
  EXPECT_EQ(items[299].index, 299 & 0xFF);
  for (const LevelItem& item : items) EXPECT_EQ(item.state, 0);
}

// One raw byte and what it must become. Both ends of the byte range, 0x00 and 0xFF, mean no value
// and give 0; 254 is the largest valid one, and its 2540 is why the value needs 16 bits.
struct ValueCase {
  std::uint8_t raw;
  std::uint8_t valid;
  std::uint16_t value;
};

class FillValueItemsTest : public ::testing::TestWithParam<ValueCase> {};

TEST_P(FillValueItemsTest, RawValueGivesValidityAndTenfoldValue) {
  const ValueCase& c = GetParam();
  std::array<ValueItem, 1> items{};
  const std::array<std::uint8_t, 1> code1{0x11}, raw{c.raw}, code2{0x22};
  FillValueItems<1>(std::span(items), code1, raw, code2);
  EXPECT_EQ(items[0].valid, c.valid);
  EXPECT_EQ(items[0].value, c.value);
}

INSTANTIATE_TEST_SUITE_P(RawValues, FillValueItemsTest,
                         ::testing::Values(ValueCase{0x00, 0, 0}, ValueCase{0xFF, 0, 0},
                                           ValueCase{1, 1, 10}, ValueCase{100, 1, 1000},
                                           ValueCase{254, 1, 2540}));

TEST(FillValueItemsTest, EachElementTakesItsOwnPositionOfEveryRun) {
  std::array<ValueItem, 6> items{};
  // The three runs share no number, so a fill that mixed up its sources or read a neighbour's
  // position would show in the field concerned.
  const std::array<std::uint8_t, 6> code1{1, 2, 3, 4, 5, 6};
  const std::array<std::uint8_t, 6> raw{11, 12, 13, 14, 15, 16};
  const std::array<std::uint8_t, 6> code2{21, 22, 23, 24, 25, 26};
  FillValueItems<6>(std::span(items), code1, raw, code2);
  for (std::size_t i = 0; i < items.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(items[i].notFirst, i == 0 ? 0 : 1);
    EXPECT_EQ(items[i].code1, code1[i]);
    EXPECT_EQ(items[i].value, raw[i] * 10);
    EXPECT_EQ(items[i].code2, code2[i]);
    // These two are 0 because the array began zeroed, not because the fill stores them; the next
    // test shows that it leaves both alone.
    EXPECT_EQ(items[i].code3, 0);
    EXPECT_EQ(items[i].reserved, 0);
  }
}

TEST(FillValueItemsTest, WritesOnlyTheFieldsAReplyCarriesOfTheElementsHandedOver) {
  // Marked bytes show which ones a fill writes: code3 and the reserved byte,
  // which the zero-filled block already holds as 0, are left as they are, and
  // so is every element beyond the ones handed over.
  std::array<ValueItem, 3> items;
  items.fill(ValueItem{0xAA, 0xAA, 0xAAAA, 0xAA, 0xAA, 0xAA, 0xAA});
  // A raw 0 comes first, so that an invalid element is covered as well: its value must go from
  // 0xAAAA to 0, which shows that the fill writes such an element and does not skip it.
  const std::array<std::uint8_t, 2> code1{1, 2}, raw{0, 7}, code2{3, 4};
  FillValueItems<2>(std::span(items).first<2>(), code1, raw, code2);
  for (std::size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(items[i].valid, i == 0 ? 0 : 1);
    EXPECT_EQ(items[i].notFirst, i);
    EXPECT_EQ(items[i].value, i == 0 ? 0 : 70);
    EXPECT_EQ(items[i].code1, code1[i]);
    EXPECT_EQ(items[i].code2, code2[i]);
    EXPECT_EQ(items[i].code3, 0xAA);
    EXPECT_EQ(items[i].reserved, 0xAA);
  }
  EXPECT_EQ(items[2].valid, 0xAA) << "only the elements handed over are written";
  EXPECT_EQ(items[2].code1, 0xAA);
}

// A fill's destination holds at most as many elements as its sources have
// bytes: made of a fixed-extent span only within its bound, of no other span
// but through the check of BoundedAreas::Of (below); and a fill refuses, when
// compiled, a destination whose bound exceeds its sources.
static_assert(std::is_constructible_v<AtMost<LevelItem, 4>, std::span<LevelItem, 4>>);
static_assert(std::is_constructible_v<AtMost<LevelItem, 4>, std::span<LevelItem, 0>>);
static_assert(!std::is_constructible_v<AtMost<LevelItem, 4>, std::span<LevelItem, 5>>);
// A span of dynamic extent is refused whatever its length, since that length is known only at run
// time.
static_assert(!std::is_constructible_v<AtMost<LevelItem, 4>, std::span<LevelItem>>);
static_assert(!std::is_constructible_v<AtMost<ValueItem, 6>, std::span<ValueItem>>);

// A requires-expression turns "this call compiles" into a bool, so a refused call can be asserted
// here instead of breaking the build. That works only while the fills refuse through their
// constraints or signatures; a static_assert inside a fill's body would not be seen here.
template <std::size_t ItemsMax, std::size_t SourceBytes>
concept StateFillable = requires(AtMost<LevelItem, ItemsMax> items,
                                 std::span<const std::uint8_t, SourceBytes> levels) {
  FillStateItems(items, levels, 0);
};
template <std::size_t ItemsMax, std::size_t SourceBytes>
concept LevelFillable = requires(AtMost<LevelItem, ItemsMax> items,
                                 std::span<const std::uint8_t, SourceBytes> levels) {
  FillLevelItems(items, levels);
};
template <std::size_t ItemsMax, std::size_t SourceBytes>
concept ValueFillable = requires(AtMost<ValueItem, ItemsMax> items,
                                 std::span<const std::uint8_t, SourceBytes> run) {
  // The same run stands in for all three sources, so SourceBytes is the length of each of them.
  FillValueItems(items, run, run, run);
};
static_assert(StateFillable<4, 4> && !StateFillable<5, 4>);
static_assert(LevelFillable<50, 50> && !LevelFillable<51, 50>);
static_assert(ValueFillable<6, 6> && !ValueFillable<7, 6>);

struct BoundsCase {
  const char* name;
  ItemCounts counts;
  bool placed;
};

class BoundedAreasTest : public ::testing::TestWithParam<BoundsCase> {};

// The one check of a record's counts, each just inside and just past its
// bound; the areas it places are those of the record.
TEST_P(BoundedAreasTest, PlacesTheAreasOnlyWithinTheBounds) {
  constexpr ItemBounds kBounds{4, 1, 6};
  const BoundsCase& c = GetParam();
  // Dereferenced unchecked, which holds as long as each row's block size fits in 32 bits; the
  // largest row, 1000 of each, comes to 204 + 4000 + 4000 + 8000 + 16 + 65 = 16285 bytes.
  const AreaOffsets offsets = *PlaceAreas(c.counts);
  // Rounded up to whole 8-byte words: 353 bytes take 45 words, or 360 bytes.
  std::vector<std::uint64_t> block((offsets.size + 7) / 8);  // aligned for the record
  auto& record = *reinterpret_cast<StatusInfo*>(block.data());
  // Only the counts are filled in. The rest of the header, its size and pointer fields included,
  // stays zero, so the areas have to come from the counts alone.
  record.countA = c.counts.countA;
  record.countB = c.counts.countB;
  record.countC = c.counts.countC;
  const auto areas = BoundedAreas<kBounds>::Of(record);
  ASSERT_EQ(areas.has_value(), c.placed);
  // A refused row ends here, as there are no areas to look into.
  if (!areas) return;
  const RecordAreas expected = AreasOfRecord(record);
  EXPECT_EQ(areas->itemsA.Items().data(), expected.itemsA.data());
  EXPECT_EQ(areas->itemsA.Items().size(), c.counts.countA);
  EXPECT_EQ(areas->itemsB.Items().data(), expected.itemsB.data());
  EXPECT_EQ(areas->itemsB.Items().size(), c.counts.countB);
  EXPECT_EQ(areas->itemsC.Items().data(), expected.itemsC.data());
  EXPECT_EQ(areas->itemsC.Items().size(), c.counts.countC);
  EXPECT_EQ(areas->detail, expected.detail);
  EXPECT_EQ(areas->name.data(), expected.name.data());
}

// Each OneOver row keeps the other two counts at their bounds, so the refusal can come only from
// the count it names.
INSTANTIATE_TEST_SUITE_P(Counts, BoundedAreasTest,
                         ::testing::Values(BoundsCase{"None", {0, 0, 0}, true},
                                           BoundsCase{"AtTheBounds", {4, 1, 6}, true},
                                           BoundsCase{"ArrayAOneOver", {5, 1, 6}, false},
                                           BoundsCase{"ArrayBOneOver", {4, 2, 6}, false},
                                           BoundsCase{"ArrayCOneOver", {4, 1, 7}, false},
                                           BoundsCase{"AllFarOver", {1000, 1000, 1000}, false}),
                         test::CaseName());

}  // namespace
}  // namespace prnstat
