// The ZKR text reply, end to end through CreateStatusInfo.
#include "decode/zkr_reply.h"

#include <string>

#include <gtest/gtest.h>

#include "support/case_name.h"

#include "support/record_helpers.h"
#include "support/reply_builders.h"

namespace prnstat::test {
namespace {

PRNSTAT_PRINT_ROWS_BY_NAME

using ZkrReplyTest = BaseInfoFixture;

// Reply offsets of the hex digit runs.
constexpr std::size_t kFirstRun = 17, kNameStart = 57, kSecondRun = 121, kReplyEnd = 245;

ZkrImage DistinctFields() {
  ZkrImage image;
  image.Byte(1, 0x07).Be16(2, 2001).Byte(4, 0x34).Byte(5, 0x55).Be32(6, 0xDEADBEEF);
  image.Be32(10, 0x00AB00CD).Be16(14, 0x1111).Be16(16, 0x2222).Be16(18, 0x9999);
  image.Name("Test Printer");
  image.Byte(84, 0x77).Be16(85, 0x0102).Byte(87, 0x88).Be16(88, 0xBEEF).Be16(90, 0x0421);
  image.Byte(92, 10).Byte(93, 20).Byte(94, 30).Byte(95, 40).Byte(96, 0x60);
  image.Byte(97, 0x61).Byte(98, 0x62).Byte(99, 0x63);
  for (std::uint8_t i = 0; i < 4; ++i) image.Byte(100 + i, static_cast<std::uint8_t>(0xC0 + i));
  image.Byte(104, 0x12);
  for (std::uint8_t i = 0; i < 6; ++i) image.Byte(105 + i, static_cast<std::uint8_t>(0xA0 + i));
  image.Byte(113, 0xE4).Be32(119, 0x01020304).Be32(123, 0x02020202).Be16(127, 0x4321);
  image.Be32(129, 0x03030303);
  const std::uint8_t raw[6] = {0, 1, 2, 0xFF, 254, 100};
  for (std::size_t i = 0; i < 6; ++i) image.Byte(135 + i, raw[i]);
  image.Be16(142, 0x0404).Byte(144, 0x05).Byte(145, 0x06);
  return image;
}

TEST_F(ZkrReplyTest, MapsEveryFieldOfTheBlock) {
  prnstat::SetBaseInfo(4, 1, 6);
  const auto created = Create(DistinctFields().Encode(), PRNSTAT_FORM_ZKR);
  ASSERT_EQ(created.result, RESULT_OK);
  const StatusInfo& r = *created.record;
  EXPECT_EQ(r.infoVersion, 1);
  EXPECT_EQ(r.auxFlag, 0);
  EXPECT_EQ(r.printerState, 0x0007);
  EXPECT_EQ(r.statusCode, 2001);
  EXPECT_EQ(r.subStatus, 0x4321);
  EXPECT_EQ(r.statusFlags, 0x1234);
  EXPECT_EQ(r.alertBits, 0x0421);
  EXPECT_EQ(r.counter1, 258u);
  EXPECT_EQ(r.counter2, 0xBEEFu);
  EXPECT_EQ(r.level1, 0x61);
  EXPECT_EQ(r.level2, 0x62);
  EXPECT_EQ(r.extraValue, 0u);
  EXPECT_EQ(r.conditionMask, 0x00000101u);  // alert bits 0, 5, 10 and code 2001
  EXPECT_EQ(r.errorConditionMask, 0u);

  const StatusDetail& d = Detail(r);
  EXPECT_EQ(d.code, 0x55);
  EXPECT_EQ(d.state, 0);  // bit 8 clear, flag word high byte set
  EXPECT_EQ(d.value1, 0x1111);
  EXPECT_EQ(d.value2, 0x2222);
  EXPECT_EQ(d.extra, 0);
  EXPECT_EQ(d.mark, 0);
  EXPECT_EQ(d.bits, 0x00AB00CDu);
  EXPECT_STREQ(NameText(r), "Test Printer");

  const LevelItem* a = ItemsA(r);
  const std::uint8_t levelsA[4] = {40, 30, 20, 10};
  const std::uint8_t statesA[4] = {0, 3, 2, 1};  // from 0xE4
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(a[i].valid, 1);
    EXPECT_EQ(a[i].index, i);
    EXPECT_EQ(a[i].level, levelsA[i]);
    EXPECT_EQ(a[i].state, statesA[i]);
  }
  const LevelItem& b = ItemsB(r)[0];
  EXPECT_EQ(b.level, 0x60);
  EXPECT_EQ(b.state, 0);

  const ValueItem* c = ItemsC(r);
  // code2 runs from byte 100, so elements 4 and 5 take bytes 104 and 105.
  const std::uint8_t code2[6] = {0xC0, 0xC1, 0xC2, 0xC3, 0x12, 0xA0};
  const std::uint16_t values[6] = {0, 10, 20, 0, 2540, 1000};
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(c[i].valid, values[i] != 0 ? 1 : 0);
    EXPECT_EQ(c[i].notFirst, i == 0 ? 0 : 1);
    EXPECT_EQ(c[i].value, values[i]);
    EXPECT_EQ(c[i].code1, 0xA0 + i);
    EXPECT_EQ(c[i].code2, code2[i]);
    EXPECT_EQ(c[i].code3, 0);
    EXPECT_EQ(c[i].reserved, 0);
  }
}

TEST_F(ZkrReplyTest, ArrayBRunReachesTheSingleLevels) {
  prnstat::SetBaseInfo(0, 3, 0);
  const auto created = Create(DistinctFields().Encode(), PRNSTAT_FORM_ZKR);
  ASSERT_EQ(created.result, RESULT_OK);
  const LevelItem* b = ItemsB(*created.record);
  EXPECT_EQ(b[0].level, 0x60);
  EXPECT_EQ(b[1].level, 0x61);  // byte 97, also level1
  EXPECT_EQ(b[2].level, 0x62);  // byte 98, also level2
  EXPECT_EQ(b[2].index, 2);
}

TEST_F(ZkrReplyTest, FewerElementsReadFewerBytes) {
  prnstat::SetBaseInfo(2, 0, 1);
  const auto created = Create(DistinctFields().Encode(), PRNSTAT_FORM_ZKR);
  ASSERT_EQ(created.result, RESULT_OK);
  EXPECT_EQ(created.record->infoSize, 285u + 8 + 8);
  EXPECT_EQ(ItemsA(*created.record)[1].level, 30);
  EXPECT_EQ(ItemsC(*created.record)[0].code1, 0xA0);
  EXPECT_STREQ(NameText(*created.record), "Test Printer");
}

TEST_F(ZkrReplyTest, BytesAfterTheReplyAreIgnored) {
  prnstat::SetBaseInfo(4, 1, 6);
  const auto exact = Create(DistinctFields().Encode(), PRNSTAT_FORM_ZKR);
  auto longer = DistinctFields().Encode();
  longer.insert(longer.end(), {'Z', 'Z', 0x00, 0xFF});
  const auto extended = Create(longer, PRNSTAT_FORM_ZKR);
  ASSERT_EQ(exact.result, RESULT_OK);
  ASSERT_EQ(extended.result, RESULT_OK);
  const auto a = BlockBytes(*exact.record).subspan(204);
  const auto b = BlockBytes(*extended.record).subspan(204);
  EXPECT_TRUE(std::equal(a.begin(), a.end(), b.begin(), b.end()));
}

TEST_F(ZkrReplyTest, HexDigitsInAnyCaseDecodeAlike) {
  prnstat::SetBaseInfo(4, 1, 6);
  const auto upper = Create(DistinctFields().Encode(), PRNSTAT_FORM_ZKR);
  const auto lower = Create(DistinctFields().Encode("@ZKR STATUS CODE=", true), PRNSTAT_FORM_ZKR);
  auto mixedReply = DistinctFields().Encode();
  for (std::size_t i = kFirstRun; i < kReplyEnd; i += 3) {
    if (i >= kNameStart && i < kSecondRun) continue;
    mixedReply[i] = static_cast<std::uint8_t>(std::tolower(mixedReply[i]));
  }
  const auto mixed = Create(mixedReply, PRNSTAT_FORM_ZKR);
  ASSERT_EQ(upper.result, RESULT_OK);
  ASSERT_EQ(lower.result, RESULT_OK);
  ASSERT_EQ(mixed.result, RESULT_OK);
  const auto u = BlockBytes(*upper.record).subspan(204);
  EXPECT_TRUE(std::ranges::equal(u, BlockBytes(*lower.record).subspan(204)));
  EXPECT_TRUE(std::ranges::equal(u, BlockBytes(*mixed.record).subspan(204)));
}

TEST_F(ZkrReplyTest, NameRunIsTakenWithoutAnyTest) {
  ZkrImage image;
  std::string name(64, ' ');
  for (std::size_t i = 0; i < 10; ++i) name[i] = static_cast<char>(0x80 + i * 11);
  name[3] = '\0';
  name[10] = 'g';
  image.Name(name);
  const auto created = Create(image.Encode(), PRNSTAT_FORM_ZKR);
  ASSERT_EQ(created.result, RESULT_OK);
  EXPECT_EQ(std::string(NameText(*created.record), 12), name.substr(0, 11) + '\0');
}

struct PrefixCase {
  const char* name;
  std::string prefix;
  std::int32_t result;
};

class ZkrPrefixTest : public ZkrReplyTest, public ::testing::WithParamInterface<PrefixCase> {};

TEST_P(ZkrPrefixTest, PrefixIsComparedWithoutRegardToLetterCase) {
  const PrefixCase& c = GetParam();
  ASSERT_EQ(c.prefix.size(), 17u);
  EXPECT_EQ(Create(ZkrImage().Encode(c.prefix), PRNSTAT_FORM_ZKR).result, c.result);
}

INSTANTIATE_TEST_SUITE_P(
    Prefixes, ZkrPrefixTest,
    ::testing::Values(PrefixCase{"Upper", "@ZKR STATUS CODE=", RESULT_OK},
                      PrefixCase{"Lower", "@zkr status code=", RESULT_OK},
                      PrefixCase{"Mixed", "@zKr StAtUs cOdE=", RESULT_OK},
                      PrefixCase{"BlankMissing", "@ZKR STATUSCODE=0", ERR_BAD_REPLY},
                      PrefixCase{"BlankDoubled", "@ZKR  STATUS CODE", ERR_BAD_REPLY},
                      PrefixCase{"AtSignFolded", "`ZKR STATUS CODE=", ERR_BAD_REPLY},
                      PrefixCase{"EqualsChanged", "@ZKR STATUS CODE:", ERR_BAD_REPLY},
                      PrefixCase{"Nul", std::string("@ZKR\0STATUS CODE=", 17), ERR_BAD_REPLY},
                      PrefixCase{"HighBitLetter", "@ZK\xD2 STATUS CODE=", ERR_BAD_REPLY}),
    CaseName());

// Failure order: length, prefix, first pair, reply kind, later pairs,
// counts, status code.
struct FailureCase {
  const char* name;
  std::uint32_t countA, countB, countC;
  std::size_t length;       // bytes of the reply handed over
  std::string prefix;       // replaces the prefix
  std::size_t badPosition;  // a reply offset made invalid, or 0 for none
  std::uint8_t kind;        // block byte 0
  std::uint16_t statusCode;
  std::int32_t result;
};

class ZkrFailureOrderTest : public ZkrReplyTest,
                            public ::testing::WithParamInterface<FailureCase> {};

TEST_P(ZkrFailureOrderTest, FirstFailingCheckDecides) {
  const FailureCase& c = GetParam();
  prnstat::SetBaseInfo(c.countA, c.countB, c.countC);
  auto reply = ZkrImage().Byte(0, c.kind).Be16(2, c.statusCode).Encode(c.prefix);
  if (c.badPosition != 0) reply[c.badPosition] = 'G';
  reply.resize(c.length);
  EXPECT_EQ(Create(reply, PRNSTAT_FORM_ZKR).result, c.result);
}

const std::string kPrefix = "@ZKR STATUS CODE=";
const std::string kBadPrefix = "@ZKR STATUS CODE ";

INSTANTIATE_TEST_SUITE_P(
    Order, ZkrFailureOrderTest,
    ::testing::Values(
        FailureCase{"Valid", 4, 1, 6, 245, kPrefix, 0, 0x51, 1000, RESULT_OK},
        FailureCase{"Empty", 0, 0, 0, 0, kPrefix, 0, 0x51, 1000, ERR_BAD_SIZE},
        FailureCase{"ShortByOne", 0, 0, 0, 244, kPrefix, 0, 0x51, 1000, ERR_BAD_SIZE},
        FailureCase{"ShortBeforeBadPrefix", 0, 0, 0, 244, kBadPrefix, 0, 0x51, 1000, ERR_BAD_SIZE},
        FailureCase{"BadPrefixBeforeBadPair", 0, 0, 0, 245, kBadPrefix, 17, 0x51, 1000,
                    ERR_BAD_REPLY},
        FailureCase{"FirstPairHighDigit", 0, 0, 0, 245, kPrefix, 17, 0x51, 1000, ERR_BAD_REPLY},
        FailureCase{"FirstPairLowDigit", 0, 0, 0, 245, kPrefix, 18, 0x51, 1000, ERR_BAD_REPLY},
        FailureCase{"LowerCaseKind", 0, 0, 0, 245, kPrefix, 0, 0x71, 1000, ERR_UNEXPECTED_REPLY},
        FailureCase{"KindBeforeLaterPair", 0, 0, 0, 245, kPrefix, 244, 0x52, 1000,
                    ERR_UNEXPECTED_REPLY},
        FailureCase{"LastPairOfFirstRun", 0, 0, 0, 245, kPrefix, 56, 0x51, 1000, ERR_BAD_REPLY},
        FailureCase{"LastPairOfSecondRun", 0, 0, 0, 245, kPrefix, 244, 0x51, 1000, ERR_BAD_REPLY},
        FailureCase{"BadPairBeforeCounts", 5, 0, 0, 245, kPrefix, 200, 0x51, 1000, ERR_BAD_REPLY},
        FailureCase{"KindBeforeCounts", 5, 0, 0, 245, kPrefix, 0, 0x50, 1000, ERR_UNEXPECTED_REPLY},
        FailureCase{"CountAAboveFour", 5, 0, 0, 245, kPrefix, 0, 0x51, 1000, ERR_BAD_PARAM},
        FailureCase{"CountBAboveFifty", 0, 51, 0, 245, kPrefix, 0, 0x51, 1000, ERR_BAD_PARAM},
        FailureCase{"CountBFifty", 0, 50, 0, 245, kPrefix, 0, 0x51, 1000, RESULT_OK},
        FailureCase{"CountCAboveSix", 0, 0, 7, 245, kPrefix, 0, 0x51, 1000, ERR_BAD_PARAM},
        FailureCase{"StatusCodeZero", 4, 1, 6, 245, kPrefix, 0, 0x51, 0, ERR_BAD_PARAM}),
    CaseName());

TEST_F(ZkrReplyTest, EveryDigitPositionIsChecked) {
  const auto valid = ZkrImage().Encode();
  const std::uint8_t badCharacters[] = {' ', '\0', 'G', 'g', '/', ':', '@', '`', 0x80, 0xFF};
  for (std::size_t position = kFirstRun; position < kReplyEnd; ++position) {
    if (position == kNameStart) position = kSecondRun;
    for (const std::uint8_t bad : badCharacters) {
      auto reply = valid;
      reply[position] = bad;
      ASSERT_EQ(Create(reply, PRNSTAT_FORM_ZKR).result, ERR_BAD_REPLY)
          << "position " << position << " byte " << int{bad};
    }
  }
}

struct DetailStateCase {
  const char* name;
  std::uint32_t bits;
  std::uint8_t flagsLow, flagsHigh;
  std::uint8_t state;
};

class ZkrDetailStateTest : public ZkrReplyTest,
                           public ::testing::WithParamInterface<DetailStateCase> {};

TEST_P(ZkrDetailStateTest, StateFollowsDetailBit8ThenFlagWord) {
  const DetailStateCase& c = GetParam();
  const auto reply =
      ZkrImage().Be32(10, c.bits).Byte(4, c.flagsLow).Byte(104, c.flagsHigh).Encode();
  const auto created = Create(reply, PRNSTAT_FORM_ZKR);
  ASSERT_EQ(created.result, RESULT_OK);
  EXPECT_EQ(created.record->statusFlags, (c.flagsHigh << 8) | c.flagsLow);
  EXPECT_EQ(Detail(*created.record).state, c.state);
}

INSTANTIATE_TEST_SUITE_P(Rules, ZkrDetailStateTest,
                         ::testing::Values(DetailStateCase{"Bit8Set", 0x100, 0x12, 0x01, 1},
                                           DetailStateCase{"Bit8SetLowZero", 0xFFFFFFFF, 0x00, 0x00,
                                                           1},
                                           DetailStateCase{"HighByteSet", 0xFEFF, 0x12, 0x01, 0},
                                           DetailStateCase{"Low00", 0, 0x00, 0x00, 0xFF},
                                           DetailStateCase{"Low01", 0, 0x01, 0x00, 0x00},
                                           DetailStateCase{"Low12", 0, 0x12, 0x00, 0xFF},
                                           DetailStateCase{"Low02", 0, 0x02, 0x00, 0x01},
                                           DetailStateCase{"LowFF", 0, 0xFF, 0x00, 0x01}),
                         CaseName());

TEST_F(ZkrReplyTest, DecodeZkrBlockConvertsBigEndianFields) {
  const auto reply = DistinctFields().Encode();
  ZkrBlock block{};
  ASSERT_EQ(DecodeZkrBlock(block, reply), RESULT_OK);
  // The 32-bit fields at 6 and 119 and the 16-bit field at 18 read
  // little-endian after conversion.
  EXPECT_EQ(block[6], 0xEF);
  EXPECT_EQ(block[9], 0xDE);
  EXPECT_EQ(block[119], 0x04);
  EXPECT_EQ(block[122], 0x01);
  EXPECT_EQ(block[18], 0x99);
  EXPECT_EQ(block[144], 0x05);  // single bytes keep their place
  EXPECT_EQ(block[20], 'T');
}

}  // namespace
}  // namespace prnstat::test
