// The binary status packet, end to end through CreateStatusInfo.
#include "decode/status_packet.h"

#include <set>
#include <string>

#include <gtest/gtest.h>

#include "support/case_name.h"
#include "support/record_helpers.h"
#include "support/reply_builders.h"

namespace prnstat::test {
namespace {

PRNSTAT_PRINT_ROWS_BY_NAME

using StatusPacketTest = BaseInfoFixture;

PacketImage DistinctFields() {
  PacketImage p;
  for (std::size_t i = 0; i < 251; ++i) {
    if (i != 0 && i != 3 && i != 16) p.Byte(i, 0xEE);  // noise in every ignored byte
  }
  p.Byte(2, 0x21).Byte(17, 0x05).Le16(18, 2052).Le16(20, 0x1357).Le16(22, 0x2468);
  p.Byte(36, 0x36).Byte(38, 0x38).Le16(41, 0x3412).Name("Packet Printer");
  p.Be32(109, 0x01020304).Be32(113, 0xA1B2C3D4).Be16(117, 0x1234);
  p.Byte(119, 0x19).Byte(120, 0x20).Byte(121, 0x21).Byte(122, 0x22);
  p.Byte(125, 0x25).Byte(126, 0x26).Byte(127, 0x27);
  for (std::uint8_t i = 0; i < 6; ++i) {
    p.Byte(129 + i, static_cast<std::uint8_t>(0x80 + i));
    p.Byte(135 + i, static_cast<std::uint8_t>(0x90 + i));
  }
  p.Byte(144, 0xE4).Be16(149, 0x4950);
  const std::uint8_t raw[6] = {1, 0, 0xFF, 50, 254, 7};
  for (std::size_t i = 0; i < 6; ++i) p.Byte(161 + i, raw[i]);
  return p;
}

TEST_F(StatusPacketTest, MapsEveryListedField) {
  prnstat::StoreBaseInfo(4, 1, 6);
  const auto created = Create(DistinctFields().Encode(), PRNSTAT_FORM_PACKET);
  ASSERT_EQ(created.result, RESULT_OK);
  const StatusInfo& r = *created.record;
  EXPECT_EQ(r.infoVersion, 1);
  EXPECT_EQ(r.auxFlag, 0);
  EXPECT_EQ(r.printerState, 0x38);
  EXPECT_EQ(r.statusCode, 2052);
  EXPECT_EQ(r.subStatus, 0x4950);
  EXPECT_EQ(r.statusFlags, 0x3412);
  EXPECT_EQ(r.alertBits, 0x1234);
  EXPECT_EQ(r.counter1, 0x01020304u);
  EXPECT_EQ(r.counter2, 0xA1B2C3D4u);
  EXPECT_EQ(r.level1, 0x26);
  EXPECT_EQ(r.level2, 0x27);
  EXPECT_EQ(r.extraValue, 0u);
  EXPECT_EQ(r.conditionMask, 0x000A0409u);  // alert bits 2, 4, 5, 9, 12; code 2052 bit 10
  EXPECT_EQ(r.errorConditionMask, 0u);

  const StatusDetail& d = Detail(r);
  EXPECT_EQ(d.code, 0x21);
  EXPECT_EQ(d.state, 0x05);
  EXPECT_EQ(d.value1, 0x1357);
  EXPECT_EQ(d.value2, 0x2468);
  EXPECT_EQ(d.extra, 0x36);
  EXPECT_EQ(d.mark, 0);
  EXPECT_EQ(d.bits, 0u);
  EXPECT_STREQ(NameText(r), "Packet Printer");

  const std::uint8_t levelsA[4] = {0x22, 0x21, 0x20, 0x19};
  const std::uint8_t statesA[4] = {0, 3, 2, 1};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(ItemsA(r)[i].level, levelsA[i]);
    EXPECT_EQ(ItemsA(r)[i].state, statesA[i]);
    EXPECT_EQ(ItemsA(r)[i].index, i);
  }
  EXPECT_EQ(ItemsB(r)[0].level, 0x25);
  EXPECT_EQ(ItemsB(r)[0].state, 0);
  const std::uint16_t values[6] = {10, 0, 0, 500, 2540, 70};
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(ItemsC(r)[i].code1, 0x90 + i);
    EXPECT_EQ(ItemsC(r)[i].code2, 0x80 + i);
    EXPECT_EQ(ItemsC(r)[i].code3, 0);
    EXPECT_EQ(ItemsC(r)[i].value, values[i]);
    EXPECT_EQ(ItemsC(r)[i].valid, values[i] != 0 ? 1 : 0);
  }
}

TEST_F(StatusPacketTest, LongerBufferDecodesLikeItsFirst251Bytes) {
  prnstat::StoreBaseInfo(4, 1, 6);
  const auto exact = Create(DistinctFields().Encode(), PRNSTAT_FORM_PACKET);
  auto longer = DistinctFields().Encode();
  longer.resize(4096, 0x5A);
  const auto extended = Create(longer, PRNSTAT_FORM_PACKET);
  ASSERT_EQ(exact.result, RESULT_OK);
  ASSERT_EQ(extended.result, RESULT_OK);
  EXPECT_TRUE(std::ranges::equal(BlockBytes(*exact.record).subspan(204),
                                 BlockBytes(*extended.record).subspan(204)));
}

struct RemapCase {
  const char* name;
  std::uint16_t code;
  std::uint8_t state;
  std::int32_t result;
  std::uint16_t statusCode;
  std::uint8_t mark;
};

class PacketRemapTest : public StatusPacketTest, public ::testing::WithParamInterface<RemapCase> {};

TEST_P(PacketRemapTest, StatusCodeIsRemapped) {
  const RemapCase& c = GetParam();
  const auto created =
      Create(PacketImage().Le16(18, c.code).Byte(17, c.state).Encode(), PRNSTAT_FORM_PACKET);
  ASSERT_EQ(created.result, c.result);
  if (c.result == RESULT_OK) {
    EXPECT_EQ(created.record->statusCode, c.statusCode);
    EXPECT_EQ(Detail(*created.record).mark, c.mark);
    EXPECT_EQ(Detail(*created.record).state, c.state);
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, PacketRemapTest,
                         ::testing::Values(RemapCase{"One", 1, 0, RESULT_OK, 1012, 2},
                                           RemapCase{"Code1012", 1012, 0, RESULT_OK, 1012, 2},
                                           RemapCase{"Two", 2, 0, RESULT_OK, 2, 2},
                                           RemapCase{"Three", 3, 0, RESULT_OK, 3, 0},
                                           RemapCase{"SixteenState2", 16, 2, RESULT_OK, 4, 0},
                                           RemapCase{"SixteenState1", 16, 1, ERR_FAILED, 0, 0},
                                           RemapCase{"SixteenState0", 16, 0, ERR_FAILED, 0, 0},
                                           RemapCase{"Zero", 0, 2, ERR_BAD_PARAM, 0, 0},
                                           RemapCase{"Large", 0xFFFF, 2, RESULT_OK, 0xFFFF, 0}),
                         CaseName());

TEST_F(StatusPacketTest, Code4236TakesItsFlagRule) {
  const auto created = Create(PacketImage().Byte(18, 0x8C).Byte(19, 0x10).Le16(41, 0x7FFF).Encode(),
                              PRNSTAT_FORM_PACKET);
  ASSERT_EQ(created.result, RESULT_OK);
  EXPECT_EQ(created.record->statusCode, 4236);
  EXPECT_EQ(created.record->errorConditionMask, 0x000F0F0Fu);
  EXPECT_EQ(created.record->conditionMask, 0x000F0F0Fu);
}

// Failure order: length, signature, counts, remap, classification.
struct PacketFailureCase {
  const char* name;
  std::uint32_t countA, countB, countC;
  std::size_t length;
  std::size_t badByte;  // a signature byte to spoil (0, 3 or 16), or 999 for none
  std::uint8_t badValue;
  std::uint16_t statusCode;
  std::int32_t result;
};

class PacketFailureOrderTest : public StatusPacketTest,
                               public ::testing::WithParamInterface<PacketFailureCase> {};

TEST_P(PacketFailureOrderTest, FirstFailingCheckDecides) {
  const PacketFailureCase& c = GetParam();
  prnstat::StoreBaseInfo(c.countA, c.countB, c.countC);
  PacketImage image;
  image.Le16(18, c.statusCode).Byte(17, 1);
  if (c.badByte != 999) image.Byte(c.badByte, c.badValue);
  auto packet = image.Encode();
  packet.resize(c.length);
  EXPECT_EQ(Create(packet, PRNSTAT_FORM_PACKET).result, c.result);
}

constexpr std::size_t kNone = 999;

INSTANTIATE_TEST_SUITE_P(
    Order, PacketFailureOrderTest,
    ::testing::Values(
        PacketFailureCase{"Valid", 4, 1, 6, 251, kNone, 0, 1000, RESULT_OK},
        PacketFailureCase{"Empty", 0, 0, 0, 0, kNone, 0, 1000, ERR_BAD_SIZE},
        PacketFailureCase{"ShortByOne", 0, 0, 0, 250, kNone, 0, 1000, ERR_BAD_SIZE},
        PacketFailureCase{"ShortBeforeSignature", 0, 0, 0, 250, 0, 0xFE, 1000, ERR_BAD_SIZE},
        PacketFailureCase{"Byte0", 0, 0, 0, 251, 0, 0xFE, 1000, ERR_BAD_REPLY},
        PacketFailureCase{"Byte16", 0, 0, 0, 251, 16, 0xC3, 1000, ERR_BAD_REPLY},
        PacketFailureCase{"Byte3F6", 0, 0, 0, 251, 3, 0xF6, 1000, ERR_BAD_REPLY},
        PacketFailureCase{"Byte3F7", 0, 0, 0, 251, 3, 0xF7, 1000, RESULT_OK},
        PacketFailureCase{"Byte3FF", 0, 0, 0, 251, 3, 0xFF, 1000, RESULT_OK},
        PacketFailureCase{"SignatureBeforeCounts", 5, 2, 7, 251, 16, 0x00, 1000, ERR_BAD_REPLY},
        PacketFailureCase{"CountA", 5, 0, 0, 251, kNone, 0, 1000, ERR_BAD_PARAM},
        PacketFailureCase{"CountB", 0, 2, 0, 251, kNone, 0, 1000, ERR_BAD_PARAM},
        PacketFailureCase{"CountC", 0, 0, 7, 251, kNone, 0, 1000, ERR_BAD_PARAM},
        PacketFailureCase{"CountsBeforeRemap", 0, 0, 7, 251, kNone, 0, 16, ERR_BAD_PARAM},
        PacketFailureCase{"Remap", 4, 1, 6, 251, kNone, 0, 16, ERR_FAILED},
        PacketFailureCase{"StatusCodeZero", 4, 1, 6, 251, kNone, 0, 0, ERR_BAD_PARAM},
        PacketFailureCase{"ZeroCounts", 0, 0, 0, 251, kNone, 0, 1000, RESULT_OK}),
    CaseName());

// Which packet bytes a record depends on, found by changing one byte at a
// time: exactly the listed fields, and of the arrays only the elements
// below the counts.
struct ReadSetCase {
  const char* name;
  std::uint32_t countA, countB, countC;
};

class PacketReadSetTest : public StatusPacketTest,
                          public ::testing::WithParamInterface<ReadSetCase> {};

std::set<std::size_t> ExpectedReadSet(const ReadSetCase& c) {
  std::set<std::size_t> bytes = {2,  17, 18, 19,  20,  21,  22,  23,  36,
                                 38, 41, 42, 117, 118, 126, 127, 149, 150};
  for (std::size_t i = 45; i < 109; ++i) bytes.insert(i);   // name
  for (std::size_t i = 109; i < 117; ++i) bytes.insert(i);  // counters
  for (std::size_t i = 0; i < c.countA; ++i) bytes.insert(122 - i);
  if (c.countA > 0) bytes.insert(144);
  if (c.countB > 0) bytes.insert(125);
  for (std::size_t i = 0; i < c.countC; ++i) {
    bytes.insert(129 + i);
    bytes.insert(135 + i);
    bytes.insert(161 + i);
  }
  return bytes;
}

TEST_P(PacketReadSetTest, ReadsExactlyTheListedBytes) {
  const ReadSetCase& c = GetParam();
  prnstat::StoreBaseInfo(c.countA, c.countB, c.countC);
  const auto base = PacketImage().Encode();
  const auto baseline = Create(base, PRNSTAT_FORM_PACKET);
  ASSERT_EQ(baseline.result, RESULT_OK);
  std::set<std::size_t> read;
  for (std::size_t position = 0; position < base.size(); ++position) {
    if (position == 0 || position == 3 || position == 16) continue;  // signature
    auto changed = base;
    changed[position] ^= 0x5A;
    const auto created = Create(changed, PRNSTAT_FORM_PACKET);
    ASSERT_EQ(created.result, RESULT_OK) << position;
    if (!std::ranges::equal(BlockBytes(*created.record).subspan(204),
                            BlockBytes(*baseline.record).subspan(204)) ||
        std::memcmp(created.record.get(), baseline.record.get(), 16) != 0 ||
        std::memcmp(&created.record->counter1, &baseline.record->counter1, 12) != 0 ||
        std::memcmp(&created.record->conditionMask, &baseline.record->conditionMask, 8) != 0) {
      read.insert(position);
    }
  }
  EXPECT_EQ(read, ExpectedReadSet(c));
}

INSTANTIATE_TEST_SUITE_P(Counts, PacketReadSetTest,
                         ::testing::Values(ReadSetCase{"None", 0, 0, 0},
                                           ReadSetCase{"Some", 2, 0, 1},
                                           ReadSetCase{"Odd", 1, 1, 3},
                                           ReadSetCase{"All", 4, 1, 6}),
                         CaseName());

}  // namespace
}  // namespace prnstat::test
