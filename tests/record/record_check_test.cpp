// The record check: which header field of a record made with counts 4,1,6
// (size 353; areas at 204, 220, 224, 272, 288) is not what it should be, what
// it holds and what it should hold, one field changed or several.
#include <cstddef>
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "support/case_name.h"

#include "record/record_check.h"
#include "record/record_life_cycle.h"

namespace prnstat {
namespace {

PRNSTAT_PRINT_ROWS_BY_NAME

std::byte* At(StatusInfo& record, std::uint32_t offset) {
  return reinterpret_cast<std::byte*>(&record) + offset;
}

// What a row holds the record to.
enum class HeldTo : std::uint8_t {
  kMade,      // FindHeaderMismatch against 4,1,6, the counts it was made with
  kOwn,       // FindHeaderMismatch against its own counts
  kSizeOnly,  // SizeMismatch against its own counts, as clone and copy hold it
};

struct MismatchCase {
  const char* name;
  void (*change)(StatusInfo&);
  HeldTo heldTo;
  PlacingField from;
  HeaderMismatch expected;  // a pointer's values as offsets from the record
};

// A new block of counts 4,1,6, whole.
class MadeRecordTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(NewRecordBlock({4, 1, 6}, &record_), RESULT_OK); }
  void TearDown() override { ReleaseRecord(record_); }

  StatusInfo* record_ = nullptr;
};

class RecordCheckTest : public MadeRecordTest,
                        public ::testing::WithParamInterface<MismatchCase> {};

TEST_P(RecordCheckTest, NamesTheFirstFieldThatIsNotWhatItShouldBe) {
  const MismatchCase& c = GetParam();
  StatusInfo& record = *record_;
  c.change(record);
  HeaderMismatch found;
  switch (c.heldTo) {
    case HeldTo::kMade:
      found = FindHeaderMismatch(record, {4, 1, 6}, c.from);
      break;
    case HeldTo::kOwn:
      found = FindHeaderMismatch(record, CountsOf(record), c.from);
      break;
    case HeldTo::kSizeOnly:
      found = SizeMismatch(record, CountsOf(record));
      break;
  }
  if (IsAreaPointer(found.field)) {
    const std::uint32_t base = AddressValue(&record);
    found.found -= base;
    found.expected -= base;
  }
  EXPECT_EQ(NameOf(found.field), std::string(NameOf(c.expected.field)));
  EXPECT_EQ(found.found, c.expected.found);
  EXPECT_EQ(found.expected, c.expected.expected);
  EXPECT_EQ(static_cast<bool>(found), c.expected.field != PlacingField::kNone);
}

using enum PlacingField;
constexpr HeldTo kMade = HeldTo::kMade;
constexpr HeldTo kOwn = HeldTo::kOwn;
constexpr HeldTo kSizeOnly = HeldTo::kSizeOnly;

void Unchanged(StatusInfo& /*record*/) {}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Fields, RecordCheckTest,
    ::testing::Values(
        MismatchCase{"Whole", Unchanged, kMade, kInfoSize, {}},
        MismatchCase{"WholeToItsOwnCounts", Unchanged, kOwn, kInfoSize, {}},
        MismatchCase{"InfoSize", [](StatusInfo& r) { r.infoSize = 357; }, kMade, kInfoSize,
                     {kInfoSize, 357, 353}},
        MismatchCase{"CountA", [](StatusInfo& r) { r.countA = 3; }, kMade, kInfoSize,
                     {kCountA, 3, 4}},
        MismatchCase{"CountB", [](StatusInfo& r) { r.countB = 2; }, kMade, kInfoSize,
                     {kCountB, 2, 1}},
        MismatchCase{"CountC", [](StatusInfo& r) { r.countC = 7; }, kMade, kInfoSize,
                     {kCountC, 7, 6}},
        MismatchCase{"ItemsA", [](StatusInfo& r) { StoreAddress(r.itemsA, At(r, 208)); }, kMade,
                     kInfoSize, {kItemsA, 208, 204}},
        MismatchCase{"ItemsB", [](StatusInfo& r) { StoreAddress(r.itemsB, At(r, 224)); }, kMade,
                     kInfoSize, {kItemsB, 224, 220}},
        MismatchCase{"ItemsC", [](StatusInfo& r) { StoreAddress(r.itemsC, At(r, 220)); }, kMade,
                     kInfoSize, {kItemsC, 220, 224}},
        MismatchCase{"Detail", [](StatusInfo& r) { StoreAddress(r.detail, At(r, 0)); }, kMade,
                     kInfoSize, {kDetail, 0, 272}},
        MismatchCase{"Name", [](StatusInfo& r) { StoreAddress(r.name, At(r, 289)); }, kMade,
                     kInfoSize, {kName, 289, 288}},
        // Several changed: the first in the order size, counts, pointers.
        MismatchCase{"SizeBeforeCounts",
                     [](StatusInfo& r) { r.countA = 3; r.infoSize = 349; }, kMade, kInfoSize,
                     {kInfoSize, 349, 353}},
        MismatchCase{"CountsBeforePointers",
                     [](StatusInfo& r) { StoreAddress(r.itemsA, At(r, 0)); r.countC = 7; },
                     kMade, kInfoSize, {kCountC, 7, 6}},
        MismatchCase{"PointersInBlockOrder",
                     [](StatusInfo& r) {
                       StoreAddress(r.name, At(r, 0));
                       StoreAddress(r.itemsB, At(r, 0));
                     },
                     kMade, kInfoSize, {kItemsB, 0, 220}},
        // Held to its own counts, a changed count shows as a size they do not
        // give; counts that give no block give no size at all.
        MismatchCase{"CountToItsOwnCounts", [](StatusInfo& r) { r.countA = 3; }, kOwn,
                     kInfoSize, {kInfoSize, 353, 349}},
        MismatchCase{"CountsBeyond32Bits", [](StatusInfo& r) { r.countC = 0xFFFFFFFF; }, kOwn,
                     kInfoSize, {kInfoSize, 353, 0}},
        MismatchCase{"PointersOfCountsBeyond32Bits",
                     [](StatusInfo& r) { r.countC = 0xFFFFFFFF; StoreAddress(r.itemsA, At(r, 0)); },
                     kOwn, kCountA, {}},
        // From a later field on, the ones before it are not looked at.
        MismatchCase{"FromAfterTheFirst",
                     [](StatusInfo& r) {
                       StoreAddress(r.itemsA, At(r, 0));
                       StoreAddress(r.detail, At(r, 0));
                     },
                     kMade, kItemsB, {kDetail, 0, 272}},
        MismatchCase{"FromPastTheSize", [](StatusInfo& r) { r.infoSize = 357; }, kMade, kCountA,
                     {}},
        MismatchCase{"FromTheLast", [](StatusInfo& r) { StoreAddress(r.name, At(r, 0)); }, kMade,
                     kName, {kName, 0, 288}},
        // The size alone: the pointers are not looked at.
        MismatchCase{"SizeOnly", [](StatusInfo& r) { r.infoSize = 357; }, kSizeOnly, kInfoSize,
                     {kInfoSize, 357, 353}},
        MismatchCase{"SizeOnlyLeavesThePointers",
                     [](StatusInfo& r) { StoreAddress(r.itemsA, At(r, 0)); }, kSizeOnly,
                     kInfoSize, {}}),
    test::CaseName());
// clang-format on

// Walked field by field, as statusdump reports every difference: each
// changed field once, in order, and then none.
TEST_F(MadeRecordTest, NextFieldWalksEveryChangedFieldOnce) {
  StatusInfo& record = *record_;
  record.infoSize = 357;
  record.countB = 2;
  StoreAddress(record.itemsC, At(record, 0));
  StoreAddress(record.name, At(record, 0));
  std::string walked;
  for (PlacingField from = kInfoSize; from != kNone;) {
    const HeaderMismatch mismatch = FindHeaderMismatch(record, {4, 1, 6}, from);
    if (!mismatch) break;
    walked += std::string(walked.empty() ? "" : " ") + NameOf(mismatch.field);
    from = NextField(mismatch.field);
  }
  EXPECT_EQ(walked, "infoSize countB itemsC name");
}

}  // namespace
}  // namespace prnstat
