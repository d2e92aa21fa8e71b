// Creating, cloning, copying between and releasing records.
#include <cstring>

#include <gtest/gtest.h>

#include "support/case_name.h"

#include "record/block_memory.h"
#include "record/record_life_cycle.h"
#include "support/record_helpers.h"
#include "support/relative_block.h"
#include "support/reply_builders.h"

namespace prnstat::test {
namespace {

// Takes records through creation, cloning, copying of consumables and release, and checks the
// block behind them. Creation gets its item counts from module-wide state set by StoreBaseInfo,
// not from an argument, so a test stores the counts first and creates second; cloning and copying
// go by the counts inside the record. Seeded replies make two records differ, so that a copied
// field can be told from a kept one. Tests that damage a record they own repair it before its
// owner releases it.
PRNSTAT_PRINT_ROWS_BY_NAME

using LifecycleTest = BaseInfoFixture;

// A ZKR reply with a distinct value in every consumable field.
ZkrImage ConsumableReply(std::uint16_t statusCode, std::uint8_t seed) {
  ZkrImage image;
  // Every byte from array A's levels to the end of the block, the arrays and
  // the sub status among them; three of them set again below.
  for (std::size_t i = zkr_field::kLevelsA; i < zkr_field::kBlockSize; ++i) {
    // The sum is cut to a byte, so it wraps past 255. Two seeds still differ at every position: 7
    // and 40 lie 33 apart throughout.
    image.Byte(i, static_cast<std::uint8_t>(seed + i));
  }
  // The seed goes into the low byte under a fixed high byte: seed 7 gives flags 0x0107, seed 40
  // gives 0x0128.
  image.StatusCode(statusCode)
      .PrinterState(seed)
      .StatusFlags(static_cast<std::uint16_t>(0x0100 | seed));
  image.Counter1(static_cast<std::uint16_t>(seed * 3))
      .Counter2(static_cast<std::uint16_t>(seed * 5))
      .AlertBits(0x0001);
  image.Level1(seed).Level2(static_cast<std::uint8_t>(seed + 1));
  image.Name("name-" + std::to_string(seed));
  return image;
}

// Compares each stored pointer with the record's own address plus the offset in the layout, so a
// pointer that still leads into another record's block fails.
void ExpectAreaPointers(const StatusInfo& record, const AreaOffsets& layout) {
  EXPECT_EQ(FieldValue(record.itemsA), AddressAt(record, layout.itemsA));
  EXPECT_EQ(FieldValue(record.itemsB), AddressAt(record, layout.itemsB));
  EXPECT_EQ(FieldValue(record.itemsC), AddressAt(record, layout.itemsC));
  EXPECT_EQ(FieldValue(record.detail), AddressAt(record, layout.detail));
  EXPECT_EQ(FieldValue(record.name), AddressAt(record, layout.name));
}

TEST_F(LifecycleTest, CreateWithNullOutWritesNothing) {
  const auto reply = ZkrImage().Encode();
  EXPECT_EQ(prnstat::CreateRecord(nullptr, reply.data(), 245, PRNSTAT_FORM_ZKR), ERR_BAD_PARAM);
}

TEST_F(LifecycleTest, CreateWithNullReplyClearsOutFirst) {
  // A made-up address that is never followed. Finding null afterwards proves that a failed create
  // clears the caller's pointer, so no stale one is left to be released by mistake.
  StatusInfo* record = reinterpret_cast<StatusInfo*>(0x1234);
  EXPECT_EQ(prnstat::CreateRecord(&record, nullptr, 245, PRNSTAT_FORM_ZKR), ERR_BAD_PARAM);
  EXPECT_EQ(record, nullptr);
  record = reinterpret_cast<StatusInfo*>(0x1234);
  EXPECT_EQ(prnstat::CreateRecord(&record, nullptr, 251, PRNSTAT_FORM_PACKET), ERR_BAD_PARAM);
  EXPECT_EQ(record, nullptr);
}

TEST_F(LifecycleTest, CreateRefusesCountsWhoseBlockSizeWouldWrap) {
  // 285 + 8 * 0x1FFFFFDD wraps to a small size in 32 bits.
  prnstat::StoreBaseInfo(0, 0, 0x1FFFFFDD);
  const auto created = Create(ZkrImage().Encode(), PRNSTAT_FORM_ZKR);
  EXPECT_EQ(created.result, ERR_BAD_PARAM);
  prnstat::StoreBaseInfo(UINT32_MAX, UINT32_MAX, UINT32_MAX);
  EXPECT_EQ(Create(PacketImage().Encode(), PRNSTAT_FORM_PACKET).result, ERR_BAD_PARAM);
}

struct CountsCase {
  const char* name;
  std::uint32_t countA, countB, countC;
  std::uint32_t form;
};

class CreateLayoutTest : public LifecycleTest, public ::testing::WithParamInterface<CountsCase> {};

TEST_P(CreateLayoutTest, RecordIsPlacedFromItsCounts) {
  const CountsCase& c = GetParam();
  prnstat::StoreBaseInfo(c.countA, c.countB, c.countC);
  // The reply is chosen by zero or nonzero, not by comparison with PRNSTAT_FORM_ZKR: the row
  // ZkrLargestB passes 0xFFFFFFFF and must be decoded as a ZKR reply too.
  const auto reply = c.form != 0 ? ZkrImage().Encode() : PacketImage().Encode();
  const auto created = Create(reply, c.form);
  ASSERT_EQ(created.result, RESULT_OK);
  const StatusInfo& record = *created.record;
  // Worked out from the row's counts, not read from the record: 4, 1 and 6 give 204 + 16 + 4 + 48
  // + 16 + 65 = 353 bytes.
  const AreaOffsets layout = LayoutFor({c.countA, c.countB, c.countC});
  EXPECT_EQ(record.infoSize, layout.size);
  EXPECT_EQ(record.infoVersion, 1);
  EXPECT_EQ(record.countA, c.countA);
  EXPECT_EQ(record.countB, c.countB);
  EXPECT_EQ(record.countC, c.countC);
  ExpectAreaPointers(record, layout);
  // Reserved header bytes stay zero.
  for (std::size_t i = 0; i < sizeof record.reserved76; ++i) EXPECT_EQ(record.reserved76[i], 0);
  // The OR of the bytes is 0 only if each of them is 0.
  EXPECT_EQ(record.reserved34[0] | record.reserved34[1], 0);
  EXPECT_EQ(
      record.reserved44[0] | record.reserved44[1] | record.reserved44[2] | record.reserved44[3], 0);
}

INSTANTIATE_TEST_SUITE_P(Counts, CreateLayoutTest,
                         ::testing::Values(CountsCase{"ZkrEmpty", 0, 0, 0, PRNSTAT_FORM_ZKR},
                                           CountsCase{"ZkrFull", 4, 1, 6, PRNSTAT_FORM_ZKR},
                                           CountsCase{"ZkrLargestB", 4, 50, 6, 0xFFFFFFFF},
                                           CountsCase{"PacketEmpty", 0, 0, 0, PRNSTAT_FORM_PACKET},
                                           CountsCase{"PacketFull", 4, 1, 6, PRNSTAT_FORM_PACKET}),
                         CaseName());

TEST_F(LifecycleTest, CloneIsEqualButForPointersThatMoveWithTheBlock) {
  prnstat::StoreBaseInfo(4, 1, 6);
  auto created = Create(ConsumableReply(2001, 7).Encode(), PRNSTAT_FORM_ZKR);
  ASSERT_EQ(created.result, RESULT_OK);
  const StatusInfo& source = *created.record;

  prnstat::StoreBaseInfo(1, 0, 2);  // a later change of counts must not affect the clone
  StatusInfo* rawCopy = nullptr;
  ASSERT_EQ(prnstat::CloneRecord(&rawCopy, &source), RESULT_OK);
  // Ownership is taken before the next assertion, which may leave the test early and would
  // otherwise leak the clone.
  const RecordPtr copy(rawCopy);
  ASSERT_NE(rawCopy, &source);
  ASSERT_EQ(copy->infoSize, source.infoSize);
  ExpectAreaPointers(*copy, LayoutFor({4, 1, 6}));

  // Unsigned arithmetic cut to 32 bits, so the distance is well defined even when the clone lies
  // below its source: 0x200 bytes lower gives 0xFFFFFE00.
  const auto distance = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(rawCopy) -
                                                   reinterpret_cast<std::uintptr_t>(&source));
  EXPECT_EQ(FieldValue(copy->itemsA) - FieldValue(source.itemsA), distance);
  EXPECT_EQ(FieldValue(copy->name) - FieldValue(source.name), distance);

  // Every byte is the same, the pointers taken relative to each record.
  EXPECT_EQ(RelativeBlock(*copy), RelativeBlock(source));
  EXPECT_TRUE(std::ranges::equal(AreaBytes(source), AreaBytes(*copy)));

  // The copy stands alone: releasing the source leaves it whole.
  created.record.reset();
  EXPECT_STREQ(NameText(*copy), "name-7");
}

TEST_F(LifecycleTest, CloneFailuresLeaveOutUnchanged) {
  const auto created = Create(ZkrImage().Encode(), PRNSTAT_FORM_ZKR);
  ASSERT_EQ(created.result, RESULT_OK);
  // Unlike a failed create, a failed clone must not touch the caller's pointer, so here the
  // made-up address has to survive.
  StatusInfo* out = reinterpret_cast<StatusInfo*>(0x1234);
  EXPECT_EQ(prnstat::CloneRecord(nullptr, created.record.get()), ERR_BAD_PARAM);
  EXPECT_EQ(prnstat::CloneRecord(&out, nullptr), ERR_BAD_PARAM);
  EXPECT_EQ(out, reinterpret_cast<StatusInfo*>(0x1234));
}

TEST_F(LifecycleTest, CloneRefusesARecordWhoseSizeDisagreesWithItsCounts) {
  const auto created = Create(ZkrImage().Encode(), PRNSTAT_FORM_ZKR);
  ASSERT_EQ(created.result, RESULT_OK);
  StatusInfo damaged = *created.record;  // header only: a size of 285 claimed, 204 present
  // Zero counts call for 285 bytes, so 100 contradicts them. The refusal has to come before the
  // copying: a clone that went by the counts alone would read past the end of this local header.
  damaged.infoSize = 100;
  StatusInfo* out = reinterpret_cast<StatusInfo*>(0x1234);
  EXPECT_EQ(prnstat::CloneRecord(&out, &damaged), ERR_BAD_PARAM);
  EXPECT_EQ(out, reinterpret_cast<StatusInfo*>(0x1234));
}

// Only the size is held to the counts: the pointer fields are never read
// back, and a clone's are its own, whatever the source's say.
TEST_F(LifecycleTest, CloneLaysOutItsOwnPointersWhateverTheSourceSays) {
  prnstat::StoreBaseInfo(4, 1, 6);
  const auto created = Create(ZkrImage().Encode(), PRNSTAT_FORM_ZKR);
  ASSERT_EQ(created.result, RESULT_OK);
  StatusInfo& source = *created.record;
  const auto itemsB = source.itemsB;
  // Aims array B at the source's own header, a wrong place that is still inside the block.
  StoreAddress(source.itemsB, reinterpret_cast<std::byte*>(&source));
  StatusInfo* rawCopy = nullptr;
  // An EXPECT, not an ASSERT, so that the test goes on to restore the source's pointer even if the
  // clone fails.
  EXPECT_EQ(prnstat::CloneRecord(&rawCopy, &source), RESULT_OK);
  const RecordPtr copy(rawCopy);
  source.itemsB = itemsB;
  ASSERT_NE(rawCopy, nullptr);
  ExpectAreaPointers(*copy, LayoutFor({4, 1, 6}));
}

TEST_F(LifecycleTest, CopyConsumeDataCarriesConsumablesOnly) {
  prnstat::StoreBaseInfo(4, 1, 6);
  const auto from = Create(ConsumableReply(2001, 7).Encode(), PRNSTAT_FORM_ZKR);
  const auto to = Create(ConsumableReply(4028, 40).Encode(), PRNSTAT_FORM_ZKR);
  ASSERT_EQ(from.result, RESULT_OK);
  ASSERT_EQ(to.result, RESULT_OK);
  // Neither decoder sets these two; give the source values of its own so
  // that a copy that skips them shows.
  from.record->extraValue = 0x0A0B0C0D;
  from.record->auxFlag = 0x5A;
  // Copying the struct saves the header only; the detail lies behind the arrays in the same block,
  // so it is saved separately.
  const StatusInfo before = *to.record;
  const StatusDetail detailBefore = Detail(*to.record);

  ASSERT_EQ(prnstat::CopyConsumables(from.record.get(), to.record.get()), RESULT_OK);
  const StatusInfo& s = *from.record;
  const StatusInfo& d = *to.record;
  EXPECT_EQ(d.statusFlags, s.statusFlags);
  EXPECT_EQ(d.alertBits, s.alertBits);
  EXPECT_EQ(d.counter1, s.counter1);
  EXPECT_EQ(d.counter2, s.counter2);
  EXPECT_EQ(d.level1, s.level1);
  EXPECT_EQ(d.level2, s.level2);
  EXPECT_EQ(d.conditionMask, s.conditionMask);
  EXPECT_EQ(d.errorConditionMask, s.errorConditionMask);
  EXPECT_EQ(d.extraValue, 0x0A0B0C0Du);
  EXPECT_EQ(d.auxFlag, 0x5A);
  const AreaOffsets layout = LayoutFor({4, 1, 6});
  // One comparison covers the three arrays because they lie without gaps: from offset 204 to 272,
  // that is 16 + 4 + 48 = 68 bytes.
  EXPECT_EQ(0, std::memcmp(ItemsA(d), ItemsA(s), layout.detail - layout.itemsA));  // A, B and C
  // Not carried: identity, status and the detail and name areas.
  EXPECT_EQ(d.statusCode, 4028);
  // The condition masks now come from the source while statusCode and printerState are still the
  // destination's, so after a copy these fields stem from different replies.
  EXPECT_EQ(d.printerState, before.printerState);
  EXPECT_EQ(d.subStatus, before.subStatus);
  EXPECT_EQ(d.infoVersion, before.infoVersion);
  // The destination must keep its own pointers; the source's would lead into a block that may be
  // released first.
  EXPECT_EQ(FieldValue(d.itemsA), FieldValue(before.itemsA));
  EXPECT_EQ(0, std::memcmp(&Detail(d), &detailBefore, sizeof detailBefore));
  EXPECT_STREQ(NameText(d), "name-40");
}

TEST_F(LifecycleTest, CopyConsumeDataWithDifferentSizesCopiesNothing) {
  prnstat::StoreBaseInfo(4, 1, 6);
  const auto from = Create(ConsumableReply(2001, 7).Encode(), PRNSTAT_FORM_ZKR);
  // One C element fewer makes this record 345 bytes against 353. Both records are sound in
  // themselves, so the answer is ERR_BAD_SIZE and not ERR_BAD_PARAM.
  prnstat::StoreBaseInfo(4, 1, 5);
  const auto to = Create(ConsumableReply(4028, 40).Encode(), PRNSTAT_FORM_ZKR);
  EXPECT_TRUE(ReturnsAndKeeps(ERR_BAD_SIZE, BlockBytes(*to.record), [&] {
    return prnstat::CopyConsumables(from.record.get(), to.record.get());
  }));
}

TEST_F(LifecycleTest, CopyConsumeDataWithSameSizeButOtherCountsCopiesHeaderFieldsOnly) {
  prnstat::StoreBaseInfo(2, 0, 0);
  const auto from = Create(ConsumableReply(2001, 7).Encode(), PRNSTAT_FORM_ZKR);
  // Two A elements and two B elements both take 8 bytes, so both blocks are 293 bytes long and
  // only the counts tell them apart.
  prnstat::StoreBaseInfo(0, 2, 0);
  const auto to = Create(ConsumableReply(4028, 40).Encode(), PRNSTAT_FORM_ZKR);
  ASSERT_EQ(from.record->infoSize, to.record->infoSize);
  // Only the areas are held to be unchanged here. The header fields are copied before the counts
  // are found to differ, so a caller that gets ERR_BAD_SIZE cannot assume that the destination is
  // as it was.
  EXPECT_TRUE(ReturnsAndKeeps(ERR_BAD_SIZE, AreaBytes(*to.record), [&] {
    return prnstat::CopyConsumables(from.record.get(), to.record.get());
  }));
  EXPECT_EQ(to.record->counter1, from.record->counter1);
  EXPECT_EQ(to.record->conditionMask, from.record->conditionMask);
  EXPECT_EQ(to.record->statusFlags, from.record->statusFlags);
}

TEST_F(LifecycleTest, CopyConsumeDataRefusesRecordsWhoseSizeDisagreesWithTheirCounts) {
  const auto created = Create(ZkrImage().Encode(), PRNSTAT_FORM_ZKR);
  ASSERT_EQ(created.result, RESULT_OK);
  // Counts that claim arrays the 285-byte block does not have, in both.
  StatusInfo* record = created.record.get();
  // A thousand C elements would make the block 8285 bytes long. Source and destination are the
  // same record, so their sizes and counts agree, and only checking the record against itself
  // reveals the damage.
  record->countC = 1000;
  EXPECT_TRUE(ReturnsAndKeeps(ERR_BAD_PARAM, BlockBytes(*record),
                              [&] { return prnstat::CopyConsumables(record, record); }));
  record->countC = 0;
}

// One record damaged, the other sound: counts the block cannot hold under the
// sound size (so that, were the damage let through, the equal sizes would let
// the header fields be copied), or a size the counts do not give.
struct DamagedCopyCase {
  const char* name;
  // True damages the record copied from, false the one copied to; both have to be checked before
  // anything is written.
  bool damageSource;
  std::uint32_t infoSize;  // written to the damaged record
  std::uint32_t countC;    // written to the damaged record
};

class CopyConsumeDamagedTest : public LifecycleTest,
                               public ::testing::WithParamInterface<DamagedCopyCase> {};

constexpr std::uint32_t kSoundCountC = 6;
// Evaluated at compile time; the optional holds a value for these counts, otherwise this would not
// compile. The result is 353.
constexpr std::uint32_t kSoundSize = PlaceAreas({4, 1, kSoundCountC})->size;
// 345 would be right for five C elements, so the number is plausible in itself and wrong only
// beside a count of 6.
constexpr std::uint32_t kShortSize = kSoundSize - sizeof(ValueItem);  // one C element short

TEST_P(CopyConsumeDamagedTest, RefusesAndLeavesTheDestinationAsItWas) {
  const DamagedCopyCase& c = GetParam();
  prnstat::StoreBaseInfo(4, 1, kSoundCountC);
  const auto from = Create(ConsumableReply(2001, 7).Encode(), PRNSTAT_FORM_ZKR);
  const auto to = Create(ConsumableReply(4028, 40).Encode(), PRNSTAT_FORM_ZKR);
  ASSERT_EQ(from.result, RESULT_OK);
  ASSERT_EQ(to.result, RESULT_OK);
  ASSERT_EQ(to.record->infoSize, kSoundSize);
  StatusInfo& damaged = c.damageSource ? *from.record : *to.record;
  damaged.infoSize = c.infoSize;
  damaged.countC = c.countC;
  // The whole block, whatever size a damaged header claims.
  const std::span<const std::uint8_t> destination(
      reinterpret_cast<const std::uint8_t*>(to.record.get()), kSoundSize);
  // A destination with a damaged header must keep that damage too: the bytes compared are those
  // just before the call, not those of the sound record.
  EXPECT_TRUE(ReturnsAndKeeps(ERR_BAD_PARAM, destination, [&] {
    return prnstat::CopyConsumables(from.record.get(), to.record.get());
  }));
  damaged.infoSize = kSoundSize;
  damaged.countC = kSoundCountC;
}

// In the SizeTooSmall rows the two sizes differ as well, 345 against 353. Expecting ERR_BAD_PARAM
// and not ERR_BAD_SIZE therefore fixes the order: each record is checked against its own counts
// before the two are compared.
INSTANTIATE_TEST_SUITE_P(
    Records, CopyConsumeDamagedTest,
    ::testing::Values(DamagedCopyCase{"SourceCountsTooLarge", true, kSoundSize, 1000},
                      DamagedCopyCase{"SourceSizeTooSmall", true, kShortSize, kSoundCountC},
                      DamagedCopyCase{"DestinationCountsTooLarge", false, kSoundSize, 1000},
                      DamagedCopyCase{"DestinationSizeTooSmall", false, kShortSize, kSoundCountC}),
    CaseName());

TEST_F(LifecycleTest, CopyConsumeDataNullArguments) {
  const auto created = Create(ZkrImage().Encode(), PRNSTAT_FORM_ZKR);
  EXPECT_EQ(prnstat::CopyConsumables(nullptr, created.record.get()), ERR_BAD_PARAM);
  EXPECT_EQ(prnstat::CopyConsumables(created.record.get(), nullptr), ERR_BAD_PARAM);
}

TEST_F(LifecycleTest, CopyConsumeDataOntoItselfKeepsTheRecord) {
  prnstat::StoreBaseInfo(4, 1, 6);
  const auto created = Create(ConsumableReply(2001, 7).Encode(), PRNSTAT_FORM_ZKR);
  StatusInfo* record = created.record.get();
  // Source and destination overlap completely here, so the copy must neither clear nor reorder
  // anything before it has read it.
  EXPECT_TRUE(ReturnsAndKeeps(RESULT_OK, BlockBytes(*record),
                              [&] { return prnstat::CopyConsumables(record, record); }));
}

TEST_F(LifecycleTest, DeleteReleasesTheBlockOfACreatedAndOfAClonedRecord) {
  // The counter covers the whole process, so the test looks at differences from this starting
  // value and not at absolute numbers.
  const std::int64_t liveBefore = test_hooks::LiveBlocks();
  // Plain pointers instead of RecordPtr, because the test releases the blocks itself and checks
  // the counter after each release.
  StatusInfo* record = nullptr;
  StatusInfo* copy = nullptr;
  const Bytes reply = ZkrImage().Encode();
  ASSERT_EQ(prnstat::CreateRecord(&record, reply.data(), static_cast<std::uint32_t>(reply.size()),
                                  PRNSTAT_FORM_ZKR),
            RESULT_OK);
  ASSERT_EQ(prnstat::CloneRecord(&copy, record), RESULT_OK);
  // A record and its clone take one block each, with arrays, detail and name inside it; nothing
  // else stays allocated.
  EXPECT_EQ(test_hooks::LiveBlocks(), liveBefore + 2);
  EXPECT_EQ(prnstat::ReleaseRecord(record), RESULT_OK);
  EXPECT_EQ(test_hooks::LiveBlocks(), liveBefore + 1);
  EXPECT_EQ(prnstat::ReleaseRecord(copy), RESULT_OK);
  EXPECT_EQ(test_hooks::LiveBlocks(), liveBefore);
}

// The item counts as the module has them when this test program starts,
// before any test can set them: read by a global environment, which runs
// ahead of every test.
class StartingCounts : public ::testing::Environment {
 public:
  void SetUp() override { counts = CurrentBaseInfo(); }
  // Starts with all bits set, so that if SetUp never ran, the test below would fail instead of
  // passing on zeros nobody had read. Static, so that the test can read it without the environment
  // object.
  static inline ItemCounts counts{0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
};
// Runs during static initialization, ahead of RUN_ALL_TESTS. GoogleTest takes ownership of the
// environment and deletes it, so it must not be deleted here.
[[maybe_unused]] const auto* const startingCounts =
    ::testing::AddGlobalTestEnvironment(new StartingCounts);

TEST_F(LifecycleTest, AFreshModuleStartsWithZeroCounts) {
  // Reads the saved counts and not the current ones, which an earlier test may have changed,
  // whatever the order the tests run in.
  EXPECT_EQ(StartingCounts::counts, (ItemCounts{0, 0, 0}));
}

TEST_F(LifecycleTest, DeleteNullRecord) {
  // Unlike free or delete, releasing null is reported as an error.
  EXPECT_EQ(prnstat::ReleaseRecord(nullptr), ERR_BAD_PARAM);
}

TEST_F(LifecycleTest, SetBaseInfoAcceptsAnyCounts) {
  // Storing does not judge the counts. Ones too large for a block are refused only when a record
  // is created from them.
  EXPECT_EQ(prnstat::StoreBaseInfo(UINT32_MAX, 0, 7), RESULT_OK);
  EXPECT_EQ(CurrentBaseInfo(), (ItemCounts{UINT32_MAX, 0, 7}));
}

}  // namespace
}  // namespace prnstat::test
