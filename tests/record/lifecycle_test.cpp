// Creating, cloning, copying between and releasing records.
#include <cstring>

#include <gtest/gtest.h>

#include "support/case_name.h"

#include "record/record_life_cycle.h"
#include "support/record_helpers.h"
#include "support/reply_builders.h"

namespace prnstat::test {
namespace {

PRNSTAT_PRINT_ROWS_BY_NAME

using LifecycleTest = BaseInfoFixture;

// A ZKR reply with a distinct value in every consumable field.
ZkrImage ConsumableReply(std::uint16_t statusCode, std::uint8_t seed) {
  ZkrImage image;
  image.Be16(2, statusCode).Byte(1, seed).Be16(127, seed).Byte(4, seed).Byte(104, 0x01);
  image.Be16(85, static_cast<std::uint16_t>(seed * 3))
      .Be16(88, static_cast<std::uint16_t>(seed * 5));
  image.Be16(90, 0x0001).Byte(97, seed).Byte(98, static_cast<std::uint8_t>(seed + 1));
  for (std::size_t i = 92; i < 146; ++i) {
    if (i != 97 && i != 98 && i != 104) image.Byte(i, static_cast<std::uint8_t>(seed + i));
  }
  image.Name("name-" + std::to_string(seed));
  return image;
}

void ExpectAreaPointers(const StatusInfo& record, const ExpectedLayout& layout) {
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
  const auto reply = c.form != 0 ? ZkrImage().Encode() : PacketImage().Encode();
  const auto created = Create(reply, c.form);
  ASSERT_EQ(created.result, RESULT_OK);
  const StatusInfo& record = *created.record;
  const ExpectedLayout layout = LayoutFor(c.countA, c.countB, c.countC);
  EXPECT_EQ(record.infoSize, layout.size);
  EXPECT_EQ(record.infoVersion, 1);
  EXPECT_EQ(record.countA, c.countA);
  EXPECT_EQ(record.countB, c.countB);
  EXPECT_EQ(record.countC, c.countC);
  ExpectAreaPointers(record, layout);
  // Reserved header bytes stay zero.
  for (std::size_t i = 0; i < sizeof record.reserved76; ++i) EXPECT_EQ(record.reserved76[i], 0);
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
  const RecordPtr copy(rawCopy);
  ASSERT_NE(rawCopy, &source);
  ASSERT_EQ(copy->infoSize, source.infoSize);
  ExpectAreaPointers(*copy, LayoutFor(4, 1, 6));

  const auto distance = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(rawCopy) -
                                                   reinterpret_cast<std::uintptr_t>(&source));
  EXPECT_EQ(FieldValue(copy->itemsA) - FieldValue(source.itemsA), distance);
  EXPECT_EQ(FieldValue(copy->name) - FieldValue(source.name), distance);

  // Every byte outside the five pointer fields is the same.
  StatusInfo maskedSource = source, maskedCopy = *copy;
  for (StatusInfo* header : {&maskedSource, &maskedCopy}) {
    std::memset(&header->detail, 0, 4);
    std::memset(&header->name, 0, 4);
    std::memset(&header->itemsA, 0, 4);
    std::memset(&header->itemsB, 0, 4);
    std::memset(&header->itemsC, 0, 4);
  }
  EXPECT_EQ(0, std::memcmp(&maskedSource, &maskedCopy, sizeof(StatusInfo)));
  const auto sourceBytes = BlockBytes(source);
  const auto copyBytes = BlockBytes(*copy);
  EXPECT_TRUE(std::equal(sourceBytes.begin() + 204, sourceBytes.end(), copyBytes.begin() + 204));

  // The copy stands alone: releasing the source leaves it whole.
  created.record.reset();
  EXPECT_STREQ(NameText(*copy), "name-7");
}

TEST_F(LifecycleTest, CloneFailuresLeaveOutUnchanged) {
  const auto created = Create(ZkrImage().Encode(), PRNSTAT_FORM_ZKR);
  ASSERT_EQ(created.result, RESULT_OK);
  StatusInfo* out = reinterpret_cast<StatusInfo*>(0x1234);
  EXPECT_EQ(prnstat::CloneRecord(nullptr, created.record.get()), ERR_BAD_PARAM);
  EXPECT_EQ(prnstat::CloneRecord(&out, nullptr), ERR_BAD_PARAM);
  EXPECT_EQ(out, reinterpret_cast<StatusInfo*>(0x1234));
}

TEST_F(LifecycleTest, CloneRefusesARecordWhoseSizeDisagreesWithItsCounts) {
  const auto created = Create(ZkrImage().Encode(), PRNSTAT_FORM_ZKR);
  ASSERT_EQ(created.result, RESULT_OK);
  StatusInfo damaged = *created.record;  // header only: a size of 285 claimed, 204 present
  damaged.infoSize = 100;
  StatusInfo* out = reinterpret_cast<StatusInfo*>(0x1234);
  EXPECT_EQ(prnstat::CloneRecord(&out, &damaged), ERR_BAD_PARAM);
  EXPECT_EQ(out, reinterpret_cast<StatusInfo*>(0x1234));
}

TEST_F(LifecycleTest, CopyConsumeDataCarriesConsumablesOnly) {
  prnstat::StoreBaseInfo(4, 1, 6);
  const auto from = Create(ConsumableReply(2001, 7).Encode(), PRNSTAT_FORM_ZKR);
  const auto to = Create(ConsumableReply(4028, 40).Encode(), PRNSTAT_FORM_ZKR);
  ASSERT_EQ(from.result, RESULT_OK);
  ASSERT_EQ(to.result, RESULT_OK);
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
  EXPECT_EQ(d.extraValue, s.extraValue);
  EXPECT_EQ(d.auxFlag, s.auxFlag);
  EXPECT_EQ(0, std::memcmp(ItemsA(d), ItemsA(s), 4 * 4 + 4 * 1 + 8 * 6));
  // Not carried: identity, status and the detail and name areas.
  EXPECT_EQ(d.statusCode, 4028);
  EXPECT_EQ(d.printerState, before.printerState);
  EXPECT_EQ(d.subStatus, before.subStatus);
  EXPECT_EQ(d.infoVersion, before.infoVersion);
  EXPECT_EQ(FieldValue(d.itemsA), FieldValue(before.itemsA));
  EXPECT_EQ(0, std::memcmp(&Detail(d), &detailBefore, sizeof detailBefore));
  EXPECT_STREQ(NameText(d), "name-40");
}

TEST_F(LifecycleTest, CopyConsumeDataWithDifferentSizesCopiesNothing) {
  prnstat::StoreBaseInfo(4, 1, 6);
  const auto from = Create(ConsumableReply(2001, 7).Encode(), PRNSTAT_FORM_ZKR);
  prnstat::StoreBaseInfo(4, 1, 5);
  const auto to = Create(ConsumableReply(4028, 40).Encode(), PRNSTAT_FORM_ZKR);
  const std::vector<std::uint8_t> before(BlockBytes(*to.record).begin(),
                                         BlockBytes(*to.record).end());
  EXPECT_EQ(prnstat::CopyConsumables(from.record.get(), to.record.get()), ERR_BAD_SIZE);
  EXPECT_TRUE(std::equal(before.begin(), before.end(), BlockBytes(*to.record).begin()));
}

TEST_F(LifecycleTest, CopyConsumeDataWithSameSizeButOtherCountsCopiesHeaderFieldsOnly) {
  prnstat::StoreBaseInfo(2, 0, 0);
  const auto from = Create(ConsumableReply(2001, 7).Encode(), PRNSTAT_FORM_ZKR);
  prnstat::StoreBaseInfo(0, 2, 0);
  const auto to = Create(ConsumableReply(4028, 40).Encode(), PRNSTAT_FORM_ZKR);
  ASSERT_EQ(from.record->infoSize, to.record->infoSize);
  const std::vector<std::uint8_t> areasBefore(BlockBytes(*to.record).begin() + 204,
                                              BlockBytes(*to.record).end());
  EXPECT_EQ(prnstat::CopyConsumables(from.record.get(), to.record.get()), ERR_BAD_SIZE);
  EXPECT_EQ(to.record->counter1, from.record->counter1);
  EXPECT_EQ(to.record->conditionMask, from.record->conditionMask);
  EXPECT_EQ(to.record->statusFlags, from.record->statusFlags);
  EXPECT_TRUE(
      std::equal(areasBefore.begin(), areasBefore.end(), BlockBytes(*to.record).begin() + 204));
}

TEST_F(LifecycleTest, CopyConsumeDataRefusesRecordsWhoseSizeDisagreesWithTheirCounts) {
  const auto created = Create(ZkrImage().Encode(), PRNSTAT_FORM_ZKR);
  ASSERT_EQ(created.result, RESULT_OK);
  // Counts that claim arrays the 285-byte block does not have, in both.
  StatusInfo* record = created.record.get();
  record->countC = 1000;
  const std::vector<std::uint8_t> before(BlockBytes(*record).begin(), BlockBytes(*record).end());
  EXPECT_EQ(prnstat::CopyConsumables(record, record), ERR_BAD_PARAM);
  EXPECT_TRUE(std::equal(before.begin(), before.end(), BlockBytes(*record).begin()));
  record->countC = 0;
}

// One record damaged, the other sound: counts the block cannot hold under the
// sound size (so that, were the damage let through, the equal sizes would let
// the header fields be copied), or a size the counts do not give.
struct DamagedCopyCase {
  const char* name;
  bool damageSource;
  std::uint32_t infoSize;  // written to the damaged record
  std::uint32_t countC;    // written to the damaged record
};

class CopyConsumeDamagedTest : public LifecycleTest,
                               public ::testing::WithParamInterface<DamagedCopyCase> {};

constexpr std::uint32_t kSoundSize = 353;  // counts 4, 1, 6
constexpr std::uint32_t kSoundCountC = 6;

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
  const auto* destination = reinterpret_cast<const std::uint8_t*>(to.record.get());
  const std::vector<std::uint8_t> before(destination, destination + kSoundSize);

  EXPECT_EQ(prnstat::CopyConsumables(from.record.get(), to.record.get()), ERR_BAD_PARAM);
  EXPECT_TRUE(std::equal(before.begin(), before.end(), destination));
  damaged.infoSize = kSoundSize;
  damaged.countC = kSoundCountC;
}

INSTANTIATE_TEST_SUITE_P(
    Records, CopyConsumeDamagedTest,
    ::testing::Values(DamagedCopyCase{"SourceCountsTooLarge", true, kSoundSize, 1000},
                      DamagedCopyCase{"SourceSizeTooSmall", true, 345, kSoundCountC},
                      DamagedCopyCase{"DestinationCountsTooLarge", false, kSoundSize, 1000},
                      DamagedCopyCase{"DestinationSizeTooSmall", false, 345, kSoundCountC}),
    CaseName());

TEST_F(LifecycleTest, CopyConsumeDataNullArguments) {
  const auto created = Create(ZkrImage().Encode(), PRNSTAT_FORM_ZKR);
  EXPECT_EQ(prnstat::CopyConsumables(nullptr, created.record.get()), ERR_BAD_PARAM);
  EXPECT_EQ(prnstat::CopyConsumables(created.record.get(), nullptr), ERR_BAD_PARAM);
}

TEST_F(LifecycleTest, CopyConsumeDataOntoItselfKeepsTheRecord) {
  prnstat::StoreBaseInfo(4, 1, 6);
  const auto created = Create(ConsumableReply(2001, 7).Encode(), PRNSTAT_FORM_ZKR);
  const std::vector<std::uint8_t> before(BlockBytes(*created.record).begin(),
                                         BlockBytes(*created.record).end());
  EXPECT_EQ(prnstat::CopyConsumables(created.record.get(), created.record.get()), RESULT_OK);
  EXPECT_TRUE(std::equal(before.begin(), before.end(), BlockBytes(*created.record).begin()));
}

TEST_F(LifecycleTest, DeleteNullRecord) {
  EXPECT_EQ(prnstat::ReleaseRecord(nullptr), ERR_BAD_PARAM);
}

TEST_F(LifecycleTest, SetBaseInfoAcceptsAnyCounts) {
  EXPECT_EQ(prnstat::StoreBaseInfo(UINT32_MAX, 0, 7), RESULT_OK);
  EXPECT_EQ(CurrentBaseInfo(), (ItemCounts{UINT32_MAX, 0, 7}));
}

}  // namespace
}  // namespace prnstat::test
