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

#include "decode/hex_pair.h"
#include "support/case_name.h"
#include "support/distinct_fields.h"
#include "support/record_helpers.h"
#include "support/reply_builders.h"

namespace prnstat::test {
namespace {

PRNSTAT_PRINT_ROWS_BY_NAME

using ZkrReplyTest = BaseInfoFixture;

// Where each field lands: FieldMapTest.MapsEveryFieldOfTheReply/Zkr.

TEST_F(ZkrReplyTest, ArrayBRunReachesTheSingleLevels) {
  prnstat::StoreBaseInfo(0, 3, 0);
  const auto created = Create(ZkrWithDistinctFields().Encode(), PRNSTAT_FORM_ZKR);
  ASSERT_EQ(created.result, RESULT_OK);
  const LevelItem* b = ItemsB(*created.record);
  EXPECT_EQ(b[0].level, 0x60);
  EXPECT_EQ(b[1].level, 0x61);  // byte 97, also level1
  EXPECT_EQ(b[2].level, 0x62);  // byte 98, also level2
  EXPECT_EQ(b[2].index, 2);
}

TEST_F(ZkrReplyTest, FewerElementsReadFewerBytes) {
  prnstat::StoreBaseInfo(2, 0, 1);
  const auto created = Create(ZkrWithDistinctFields().Encode(), PRNSTAT_FORM_ZKR);
  ASSERT_EQ(created.result, RESULT_OK);
  EXPECT_EQ(created.record->infoSize, LayoutFor({2, 0, 1}).size);
  EXPECT_EQ(ItemsA(*created.record)[1].level, 30);
  EXPECT_EQ(ItemsC(*created.record)[0].code1, 0xA0);
  EXPECT_STREQ(NameText(*created.record), "Test Printer");
}

TEST_F(ZkrReplyTest, BytesAfterTheReplyAreIgnored) {
  prnstat::StoreBaseInfo(4, 1, 6);
  const auto exact = Create(ZkrWithDistinctFields().Encode(), PRNSTAT_FORM_ZKR);
  auto longer = ZkrWithDistinctFields().Encode();
  longer.insert(longer.end(), {'Z', 'Z', 0x00, 0xFF});
  const auto extended = Create(longer, PRNSTAT_FORM_ZKR);
  ASSERT_EQ(exact.result, RESULT_OK);
  ASSERT_EQ(extended.result, RESULT_OK);
  const auto a = AreaBytes(*exact.record);
  const auto b = AreaBytes(*extended.record);
  EXPECT_TRUE(std::equal(a.begin(), a.end(), b.begin(), b.end()));
}

TEST_F(ZkrReplyTest, HexDigitsInAnyCaseDecodeAlike) {
  prnstat::StoreBaseInfo(4, 1, 6);
  const auto upper = Create(ZkrWithDistinctFields().Encode(), PRNSTAT_FORM_ZKR);
  const auto lower =
      Create(ZkrWithDistinctFields().Encode(zkr_text::kPrefix, ZkrImage::Digits::kLower),
             PRNSTAT_FORM_ZKR);
  auto mixedReply = ZkrWithDistinctFields().Encode();
  for (std::size_t i = zkr_text::kFirstRun; i < zkr_text::kLength; i += 3) {
    if (i >= zkr_text::kNameRun && i < zkr_text::kSecondRun) continue;
    mixedReply[i] = static_cast<std::uint8_t>(std::tolower(mixedReply[i]));
  }
  const auto mixed = Create(mixedReply, PRNSTAT_FORM_ZKR);
  ASSERT_EQ(upper.result, RESULT_OK);
  ASSERT_EQ(lower.result, RESULT_OK);
  ASSERT_EQ(mixed.result, RESULT_OK);
  const auto u = AreaBytes(*upper.record);
  EXPECT_TRUE(std::ranges::equal(u, AreaBytes(*lower.record)));
  EXPECT_TRUE(std::ranges::equal(u, AreaBytes(*mixed.record)));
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
  std::uint8_t kind;
  std::uint16_t statusCode;
  std::int32_t result;
};

class ZkrFailureOrderTest : public ZkrReplyTest,
                            public ::testing::WithParamInterface<FailureCase> {};

TEST_P(ZkrFailureOrderTest, FirstFailingCheckDecides) {
  const FailureCase& c = GetParam();
  prnstat::StoreBaseInfo(c.countA, c.countB, c.countC);
  auto reply = ZkrImage().Kind(c.kind).StatusCode(c.statusCode).Encode(c.prefix);
  if (c.badPosition != 0) reply[c.badPosition] = 'G';
  reply.resize(c.length);
  EXPECT_EQ(Create(reply, PRNSTAT_FORM_ZKR).result, c.result);
}

const std::string kPrefix(zkr_text::kPrefix);
const std::string kBadPrefix = "@ZKR STATUS CODE ";

// Each row: counts A, B, C; reply length; prefix; bad position; kind;
// status code; result.
// clang-format off
const FailureCase kFailureCases[] = {
    {"Valid",                  4,  1, 6, 245, kPrefix,      0, 0x51, 1000, RESULT_OK},
    {"Empty",                  0,  0, 0,   0, kPrefix,      0, 0x51, 1000, ERR_BAD_SIZE},
    {"ShortByOne",             0,  0, 0, 244, kPrefix,      0, 0x51, 1000, ERR_BAD_SIZE},
    {"ShortBeforeBadPrefix",   0,  0, 0, 244, kBadPrefix,   0, 0x51, 1000, ERR_BAD_SIZE},
    {"BadPrefixBeforeBadPair", 0,  0, 0, 245, kBadPrefix,  17, 0x51, 1000, ERR_BAD_REPLY},
    {"FirstPairHighDigit",     0,  0, 0, 245, kPrefix,     17, 0x51, 1000, ERR_BAD_REPLY},
    {"FirstPairLowDigit",      0,  0, 0, 245, kPrefix,     18, 0x51, 1000, ERR_BAD_REPLY},
    {"LowerCaseKind",          0,  0, 0, 245, kPrefix,      0, 0x71, 1000, ERR_UNEXPECTED_REPLY},
    {"KindBeforeLaterPair",    0,  0, 0, 245, kPrefix,    244, 0x52, 1000, ERR_UNEXPECTED_REPLY},
    {"LastPairOfFirstRun",     0,  0, 0, 245, kPrefix,     56, 0x51, 1000, ERR_BAD_REPLY},
    {"LastPairOfSecondRun",    0,  0, 0, 245, kPrefix,    244, 0x51, 1000, ERR_BAD_REPLY},
    {"BadPairBeforeCounts",    5,  0, 0, 245, kPrefix,    200, 0x51, 1000, ERR_BAD_REPLY},
    {"KindBeforeCounts",       5,  0, 0, 245, kPrefix,      0, 0x50, 1000, ERR_UNEXPECTED_REPLY},
    {"CountAAboveFour",        5,  0, 0, 245, kPrefix,      0, 0x51, 1000, ERR_BAD_PARAM},
    {"CountBAboveFifty",       0, 51, 0, 245, kPrefix,      0, 0x51, 1000, ERR_BAD_PARAM},
    {"CountBFifty",            0, 50, 0, 245, kPrefix,      0, 0x51, 1000, RESULT_OK},
    {"CountCAboveSix",         0,  0, 7, 245, kPrefix,      0, 0x51, 1000, ERR_BAD_PARAM},
    {"StatusCodeZero",         4,  1, 6, 245, kPrefix,      0, 0x51,    0, ERR_BAD_PARAM},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Order, ZkrFailureOrderTest, ::testing::ValuesIn(kFailureCases),
                         CaseName());

TEST_F(ZkrReplyTest, EveryDigitPositionIsChecked) {
  const auto valid = ZkrImage().Encode();
  const std::uint8_t badCharacters[] = {' ', '\0', 'G', 'g', '/', ':', '@', '`', 0x80, 0xFF};
  for (std::size_t position = zkr_text::kFirstRun; position < zkr_text::kLength; ++position) {
    if (position == zkr_text::kNameRun) position = zkr_text::kSecondRun;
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
  std::uint16_t flags;  // low byte at block byte 4, high byte at 104
  std::uint8_t state;
};

class ZkrDetailStateTest : public ZkrReplyTest,
                           public ::testing::WithParamInterface<DetailStateCase> {};

TEST_P(ZkrDetailStateTest, StateFollowsDetailBit8ThenFlagWord) {
  const DetailStateCase& c = GetParam();
  const auto reply = ZkrImage().DetailBits(c.bits).StatusFlags(c.flags).Encode();
  const auto created = Create(reply, PRNSTAT_FORM_ZKR);
  ASSERT_EQ(created.result, RESULT_OK);
  EXPECT_EQ(created.record->statusFlags, c.flags);
  EXPECT_EQ(Detail(*created.record).state, c.state);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Rules, ZkrDetailStateTest,
    ::testing::Values(DetailStateCase{"Bit8Set",        0x00000100, 0x0112, 1},
                      DetailStateCase{"Bit8SetLowZero", 0xFFFFFFFF, 0x0000, 1},
                      DetailStateCase{"HighByteSet",    0x0000FEFF, 0x0112, 0},
                      DetailStateCase{"Low00",          0,          0x0000, 0xFF},
                      DetailStateCase{"Low01",          0,          0x0001, 0x00},
                      DetailStateCase{"Low12",          0,          0x0012, 0xFF},
                      DetailStateCase{"Low02",          0,          0x0002, 0x01},
                      DetailStateCase{"LowFF",          0,          0x00FF, 0x01}),
    CaseName());
// clang-format on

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
constexpr std::array<std::size_t, 9> kBigEndian16 = {
    zkr_field::kStatusCode,    zkr_field::kDetailValue1, zkr_field::kDetailValue2,
    zkr_field::kHeaderSpare16, zkr_field::kCounter1,     zkr_field::kCounter2,
    zkr_field::kAlertBits,     zkr_field::kSubStatus,    zkr_field::kSpare4};
constexpr std::array<std::size_t, 5> kBigEndian32 = {zkr_field::kHeaderSpare32,
                                                     zkr_field::kDetailBits, zkr_field::kSpare1,
                                                     zkr_field::kSpare2, zkr_field::kSpare3};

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
  namespace at = zkr_field;
  const AreaOffsets layout = LayoutFor({c.countA, c.countB, c.countC});
  std::map<std::size_t, Effects> effects;
  const auto copy = [&](std::size_t from, std::size_t offset) {
    effects[from].copies.push_back(offset);
  };
  // A field of `width` bytes, in host order, copied to `offset` on.
  const auto copyField = [&](std::size_t from, std::size_t offset, std::size_t width) {
    for (std::size_t i = 0; i < width; ++i) copy(from + i, offset + i);
  };
  const auto derive = [&](std::size_t from, std::size_t offset) {
    effects[from].derived.insert(offset);
  };
  const auto deriveConditions = [&](std::size_t from) {
    for (std::size_t i = 0; i < 8; ++i) derive(from, offsetof(StatusInfo, conditionMask) + i);
  };

  copy(at::kPrinterState, offsetof(StatusInfo, printerState));
  copyField(at::kStatusCode, offsetof(StatusInfo, statusCode), 2);
  copy(at::kFlagsLow, offsetof(StatusInfo, statusFlags));
  copy(at::kFlagsHigh, offsetof(StatusInfo, statusFlags) + 1);
  copyField(at::kSubStatus, offsetof(StatusInfo, subStatus), 2);
  copyField(at::kAlertBits, offsetof(StatusInfo, alertBits), 2);
  copyField(at::kCounter1, offsetof(StatusInfo, counter1), 2);
  copyField(at::kCounter2, offsetof(StatusInfo, counter2), 2);
  copy(at::kLevel1, offsetof(StatusInfo, level1));
  copy(at::kLevel2, offsetof(StatusInfo, level2));
  for (const std::size_t from : {at::kStatusCode, at::kStatusCode + 1, at::kFlagsLow,
                                 at::kAlertBits, at::kAlertBits + 1, at::kFlagsHigh}) {
    deriveConditions(from);
  }

  const std::size_t detail = layout.detail;
  copy(at::kDetailCode, detail + offsetof(StatusDetail, code));
  copyField(at::kDetailValue1, detail + offsetof(StatusDetail, value1), 2);
  copyField(at::kDetailValue2, detail + offsetof(StatusDetail, value2), 2);
  copyField(at::kDetailBits, detail + offsetof(StatusDetail, bits), 4);
  for (const std::size_t from : {at::kFlagsLow, at::kFlagsHigh, at::kDetailBits,
                                 at::kDetailBits + 1, at::kDetailBits + 2, at::kDetailBits + 3}) {
    derive(from, detail + offsetof(StatusDetail, state));
  }

  // The blank name is trimmed away; a character in it keeps the blanks before it.
  for (std::size_t i = 0; i < kNameLength; ++i) {
    copy(at::kName + i, layout.name + i);
    for (std::size_t before = 0; before < i; ++before) derive(at::kName + i, layout.name + before);
  }

  for (std::size_t i = 0; i < c.countA; ++i) {
    const std::size_t item = layout.itemsA + 4 * i;
    const std::size_t level = at::kLevelsA + 3 - i;  // last element first
    copy(level, item + offsetof(LevelItem, level));
    derive(level, item + offsetof(LevelItem, valid));
    derive(at::kStatesA, item + offsetof(LevelItem, state));
  }
  for (std::size_t i = 0; i < c.countB; ++i) {
    const std::size_t item = layout.itemsB + 4 * i;
    copy(at::kLevelsB + i, item + offsetof(LevelItem, level));
    derive(at::kLevelsB + i, item + offsetof(LevelItem, valid));
  }
  for (std::size_t i = 0; i < c.countC; ++i) {
    const std::size_t item = layout.itemsC + 8 * i;
    copy(at::kCodes1 + i, item + offsetof(ValueItem, code1));
    copy(at::kCodes2 + i, item + offsetof(ValueItem, code2));
    for (const std::size_t offset :
         {offsetof(ValueItem, valid), offsetof(ValueItem, value), offsetof(ValueItem, value) + 1}) {
      derive(at::kRawValues + i, item + offset);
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
    const auto value = static_cast<std::uint8_t>(base.bytes[position] ^ 0x5A);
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

// The scalar hex decoder, forced through the hook, and the one chosen for
// this CPU give byte-identical records, and both refuse every bad digit.
TEST_F(ZkrReplyTest, ForcedScalarHexDecoderGivesTheSameRecords) {
  prnstat::StoreBaseInfo(4, 50, 6);
  std::vector<Bytes> replies = {
      ZkrWithDistinctFields().Encode(),
      ZkrWithDistinctFields().Encode(zkr_text::kPrefix, ZkrImage::Digits::kLower)};
  ZkrImage every;
  for (std::size_t i = 1; i < kZkrBlockSize; ++i)
    every.Byte(i, static_cast<std::uint8_t>(i * 37 + 11));
  replies.push_back(every.Kind(0x51).StatusCode(2017).Name("Every Byte").Encode());
  const auto createAll = [&] {
    std::vector<std::vector<std::uint8_t>> records;
    for (const Bytes& reply : replies) {
      const auto created = Create(reply, PRNSTAT_FORM_ZKR);
      EXPECT_EQ(created.result, RESULT_OK);
      if (created.record) records.push_back(ComparableBytes(*created.record));
    }
    return records;
  };
  const auto chosen = createAll();
  UseHexRunDecoder(&DecodeHexRunScalar);
  const auto scalar = createAll();
  std::size_t refused = 0;
  for (std::size_t position = zkr_text::kFirstRun; position < zkr_text::kLength; ++position) {
    if (position == zkr_text::kNameRun) position = zkr_text::kSecondRun;
    auto reply = replies.front();
    reply[position] = 'g';
    refused += Create(reply, PRNSTAT_FORM_ZKR).result == ERR_BAD_REPLY ? 1 : 0;
  }
  UseHexRunDecoder(nullptr);
  EXPECT_EQ(refused, 2 * (kZkrBlockSize - kNameLength));
  ASSERT_EQ(chosen.size(), replies.size());
  EXPECT_EQ(scalar, chosen);
}

TEST_F(ZkrReplyTest, DecodeZkrBlockConvertsTheBigEndianFieldsArrayBReaches) {
  const auto reply = ZkrWithDistinctFields().Encode();
  ZkrBlock block{};
  ASSERT_EQ(DecodeZkrBlock(block, reply), RESULT_OK);
  // The 32-bit field at 119, mapped to nothing but inside array B's reach,
  // reads little-endian after conversion; the 32-bit field at 6 and the
  // 16-bit field at 18, mapped to nothing and before it, keep the reply's
  // order.
  EXPECT_EQ(block[zkr_field::kHeaderSpare32], 0xDE);
  EXPECT_EQ(block[zkr_field::kHeaderSpare32 + 3], 0xEF);
  EXPECT_EQ(block[zkr_field::kSpare1], 0x04);
  EXPECT_EQ(block[zkr_field::kSpare1 + 3], 0x01);
  EXPECT_EQ(block[zkr_field::kHeaderSpare16], 0x9A);
  EXPECT_EQ(block[zkr_field::kHeaderSpare16 + 1], 0x5C);
  EXPECT_EQ(block[144], 0x05);  // single bytes keep their place
}

}  // namespace
}  // namespace prnstat::test
