// The ZKR text reply, end to end through CreateStatusInfo.
#include "decode/zkr_reply.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <vector>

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
  prnstat::StoreBaseInfo(4, 1, 6);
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
  prnstat::StoreBaseInfo(0, 3, 0);
  const auto created = Create(DistinctFields().Encode(), PRNSTAT_FORM_ZKR);
  ASSERT_EQ(created.result, RESULT_OK);
  const LevelItem* b = ItemsB(*created.record);
  EXPECT_EQ(b[0].level, 0x60);
  EXPECT_EQ(b[1].level, 0x61);  // byte 97, also level1
  EXPECT_EQ(b[2].level, 0x62);  // byte 98, also level2
  EXPECT_EQ(b[2].index, 2);
}

TEST_F(ZkrReplyTest, FewerElementsReadFewerBytes) {
  prnstat::StoreBaseInfo(2, 0, 1);
  const auto created = Create(DistinctFields().Encode(), PRNSTAT_FORM_ZKR);
  ASSERT_EQ(created.result, RESULT_OK);
  EXPECT_EQ(created.record->infoSize, 285u + 8 + 8);
  EXPECT_EQ(ItemsA(*created.record)[1].level, 30);
  EXPECT_EQ(ItemsC(*created.record)[0].code1, 0xA0);
  EXPECT_STREQ(NameText(*created.record), "Test Printer");
}

TEST_F(ZkrReplyTest, BytesAfterTheReplyAreIgnored) {
  prnstat::StoreBaseInfo(4, 1, 6);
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
  prnstat::StoreBaseInfo(4, 1, 6);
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
  prnstat::StoreBaseInfo(c.countA, c.countB, c.countC);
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

// Which block bytes a record depends on, found by changing one byte of the
// 146-byte block at a time, and where each changed byte lands in the record.
// Array B's levels run from byte 96 to the end of the block, so with long
// arrays they take the bytes of the big-endian fields that nothing else maps:
// those bytes must reach the record in host order too.
struct ReadSetCase {
  const char* name;
  std::uint32_t countA, countB, countC;
};

class ZkrReadSetTest : public ZkrReplyTest, public ::testing::WithParamInterface<ReadSetCase> {};

// The reply's big-endian fields, by their first block byte.
constexpr std::array<std::size_t, 9> kBigEndian16 = {2, 14, 16, 18, 85, 88, 90, 127, 142};
constexpr std::array<std::size_t, 5> kBigEndian32 = {6, 10, 119, 123, 129};

// Where a byte the reply sends at `position` sits once its field is in host
// order.
std::size_t HostPosition(std::size_t position) {
  for (const std::size_t field : kBigEndian16) {
    if (position == field || position == field + 1) return 2 * field + 1 - position;
  }
  for (const std::size_t field : kBigEndian32) {
    if (position >= field && position < field + 4) return 2 * field + 3 - position;
  }
  return position;
}

// What changing one host-order block byte does to the record: record offsets
// that must then hold that byte, and record offsets that may change with it.
struct Effects {
  std::vector<std::size_t> copies;
  std::set<std::size_t> derived;
};

std::map<std::size_t, Effects> EffectsFor(const ReadSetCase& c) {
  const ExpectedLayout layout = LayoutFor(c.countA, c.countB, c.countC);
  std::map<std::size_t, Effects> effects;
  const auto copy = [&](std::size_t at, std::size_t offset) {
    effects[at].copies.push_back(offset);
  };
  const auto derive = [&](std::size_t at, std::size_t offset) {
    effects[at].derived.insert(offset);
  };
  const auto deriveConditions = [&](std::size_t at) {
    for (std::size_t i = 0; i < 8; ++i) derive(at, offsetof(StatusInfo, conditionMask) + i);
  };

  copy(1, offsetof(StatusInfo, printerState));
  copy(2, offsetof(StatusInfo, statusCode));
  copy(3, offsetof(StatusInfo, statusCode) + 1);
  copy(4, offsetof(StatusInfo, statusFlags));
  copy(104, offsetof(StatusInfo, statusFlags) + 1);
  copy(127, offsetof(StatusInfo, subStatus));
  copy(128, offsetof(StatusInfo, subStatus) + 1);
  copy(90, offsetof(StatusInfo, alertBits));
  copy(91, offsetof(StatusInfo, alertBits) + 1);
  copy(85, offsetof(StatusInfo, counter1));
  copy(86, offsetof(StatusInfo, counter1) + 1);
  copy(88, offsetof(StatusInfo, counter2));
  copy(89, offsetof(StatusInfo, counter2) + 1);
  copy(97, offsetof(StatusInfo, level1));
  copy(98, offsetof(StatusInfo, level2));
  for (const std::size_t at : {2, 3, 4, 90, 91, 104}) deriveConditions(at);

  const std::size_t detail = layout.detail;
  copy(5, detail + offsetof(StatusDetail, code));
  for (std::size_t i = 0; i < 2; ++i) {
    copy(14 + i, detail + offsetof(StatusDetail, value1) + i);
    copy(16 + i, detail + offsetof(StatusDetail, value2) + i);
  }
  for (std::size_t i = 0; i < 4; ++i) copy(10 + i, detail + offsetof(StatusDetail, bits) + i);
  for (const std::size_t at : {4, 104, 10, 11, 12, 13}) {
    derive(at, detail + offsetof(StatusDetail, state));
  }

  // The blank name is trimmed away; a character in it keeps the blanks before it.
  for (std::size_t i = 0; i < 64; ++i) {
    copy(20 + i, layout.name + i);
    for (std::size_t before = 0; before < i; ++before) derive(20 + i, layout.name + before);
  }

  for (std::size_t i = 0; i < c.countA; ++i) {
    const std::size_t item = layout.itemsA + 4 * i;
    copy(95 - i, item + offsetof(LevelItem, level));
    derive(95 - i, item + offsetof(LevelItem, valid));
    derive(113, item + offsetof(LevelItem, state));
  }
  for (std::size_t i = 0; i < c.countB; ++i) {
    const std::size_t item = layout.itemsB + 4 * i;
    copy(96 + i, item + offsetof(LevelItem, level));
    derive(96 + i, item + offsetof(LevelItem, valid));
  }
  for (std::size_t i = 0; i < c.countC; ++i) {
    const std::size_t item = layout.itemsC + 8 * i;
    copy(105 + i, item + offsetof(ValueItem, code1));
    copy(100 + i, item + offsetof(ValueItem, code2));
    for (const std::size_t offset :
         {offsetof(ValueItem, valid), offsetof(ValueItem, value), offsetof(ValueItem, value) + 1}) {
      derive(135 + i, item + offset);
    }
  }
  return effects;
}

// The record's bytes with its five pointer fields zeroed, since those differ
// between any two records.
std::vector<std::uint8_t> ComparableBytes(const StatusInfo& record) {
  const auto block = BlockBytes(record);
  std::vector<std::uint8_t> bytes(block.begin(), block.end());
  for (const std::size_t field :
       {offsetof(StatusInfo, detail), offsetof(StatusInfo, name), offsetof(StatusInfo, itemsA),
        offsetof(StatusInfo, itemsB), offsetof(StatusInfo, itemsC)}) {
    std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(field), 4, 0);
  }
  return bytes;
}

TEST_P(ZkrReadSetTest, ReadsExactlyTheMappedBytesInHostOrder) {
  const ReadSetCase& c = GetParam();
  prnstat::StoreBaseInfo(c.countA, c.countB, c.countC);
  const ZkrImage base;
  const auto baseline = Create(base.Encode(), PRNSTAT_FORM_ZKR);
  ASSERT_EQ(baseline.result, RESULT_OK);
  const auto before = ComparableBytes(*baseline.record);
  const auto effects = EffectsFor(c);

  std::set<std::size_t> read, expected;
  for (std::size_t position = 1; position < kZkrBlockSize; ++position) {  // 0: reply kind
    SCOPED_TRACE(::testing::Message() << "block byte " << position);
    ZkrImage image = base;
    const auto value = static_cast<std::uint8_t>(base.block[position] ^ 0x5A);
    image.Byte(position, value);
    const auto created = Create(image.Encode(), PRNSTAT_FORM_ZKR);
    ASSERT_EQ(created.result, RESULT_OK);
    const auto after = ComparableBytes(*created.record);
    ASSERT_EQ(after.size(), before.size());

    const auto found = effects.find(HostPosition(position));
    if (found != effects.end()) expected.insert(position);
    std::set<std::size_t> allowed;
    if (found != effects.end()) {
      allowed = found->second.derived;
      for (const std::size_t offset : found->second.copies) {
        EXPECT_EQ(after[offset], value) << "record offset " << offset;
        allowed.insert(offset);
      }
    }
    for (std::size_t offset = 0; offset < after.size(); ++offset) {
      if (after[offset] == before[offset]) continue;
      read.insert(position);
      EXPECT_TRUE(allowed.contains(offset)) << "record offset " << offset << " changed";
    }
  }
  EXPECT_EQ(read, expected);
}

INSTANTIATE_TEST_SUITE_P(Counts, ZkrReadSetTest,
                         ::testing::Values(ReadSetCase{"None", 0, 0, 0},
                                           ReadSetCase{"Usual", 4, 1, 6},
                                           ReadSetCase{"ArrayBEndsInsideAField", 1, 29, 2},
                                           ReadSetCase{"LongestArrayB", 0, 50, 0},
                                           ReadSetCase{"All", 4, 50, 6}),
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
