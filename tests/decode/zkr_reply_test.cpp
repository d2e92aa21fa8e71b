// The ZKR text reply, end to end through CreateStatusInfo.
#include "decode/zkr_reply.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstddef>
#include <numeric>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "decode/hex_pair.h"
#include "support/case_name.h"
#include "support/distinct_fields.h"
#include "support/read_set.h"
#include "support/record_helpers.h"
#include "support/relative_block.h"
#include "support/reply_builders.h"

namespace prnstat::test {
namespace {

PRNSTAT_PRINT_ROWS_BY_NAME

using ZkrReplyTest = BaseInfoFixture;

// Where each field lands: FieldMapTest.MapsEveryFieldOfTheReply/Zkr.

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
  ASSERT_EQ(c.prefix.size(), zkr_text::kPrefix.size());
  EXPECT_EQ(Create(ZkrImage().Encode(c.prefix), PRNSTAT_FORM_ZKR).result, c.result);
}

const std::string kPrefix(zkr_text::kPrefix);

// The prefix with the character at `position` replaced by `c`.
std::string PrefixWith(std::size_t position, char c) {
  std::string prefix = kPrefix;
  prefix.at(position) = c;
  return prefix;
}

std::string Lowered(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

INSTANTIATE_TEST_SUITE_P(
    Prefixes, ZkrPrefixTest,
    ::testing::Values(PrefixCase{"Upper", kPrefix, RESULT_OK},
                      PrefixCase{"Lower", Lowered(kPrefix), RESULT_OK},
                      PrefixCase{"Mixed", "@zKr StAtUs cOdE=", RESULT_OK},
                      PrefixCase{"BlankMissing", "@ZKR STATUSCODE=0", ERR_BAD_REPLY},
                      PrefixCase{"BlankDoubled", "@ZKR  STATUS CODE", ERR_BAD_REPLY},
                      PrefixCase{"AtSignFolded", PrefixWith(0, '`'), ERR_BAD_REPLY},
                      PrefixCase{"EqualsChanged", PrefixWith(kPrefix.size() - 1, ':'),
                                 ERR_BAD_REPLY},
                      PrefixCase{"Nul", PrefixWith(4, '\0'), ERR_BAD_REPLY},
                      PrefixCase{"HighBitLetter", PrefixWith(3, '\xD2'), ERR_BAD_REPLY}),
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

const std::string kBadPrefix = PrefixWith(kPrefix.size() - 1, ' ');
constexpr std::size_t kFull = zkr_text::kLength;
constexpr std::size_t kShort = zkr_text::kLength - 1;
constexpr std::size_t kFirstPair = zkr_text::kFirstRun;       // the reply kind's digits
constexpr std::size_t kFirstRunEnd = zkr_text::kNameRun - 1;  // the first run's last digit
constexpr std::size_t kSecondRun = zkr_text::kSecondRun;      // the second run's first digit
constexpr std::size_t kSecondRunEnd = zkr_text::kLength - 1;  // and its last
constexpr std::uint8_t kStatus = zkr_field::kStatusKind;

// Each row: counts A, B, C; reply length; prefix; bad position; kind;
// status code; result.
// clang-format off
const FailureCase kFailureCases[] = {
    {"Valid",                  4,  1, 6,  kFull, kPrefix,    0,              kStatus, 1000, RESULT_OK},
    {"Empty",                  0,  0, 0,      0, kPrefix,    0,              kStatus, 1000, ERR_BAD_SIZE},
    {"ShortByOne",             0,  0, 0, kShort, kPrefix,    0,              kStatus, 1000, ERR_BAD_SIZE},
    {"ShortBeforeBadPrefix",   0,  0, 0, kShort, kBadPrefix, 0,              kStatus, 1000, ERR_BAD_SIZE},
    {"BadPrefixBeforeBadPair", 0,  0, 0,  kFull, kBadPrefix, kFirstPair,     kStatus, 1000, ERR_BAD_REPLY},
    {"FirstPairHighDigit",     0,  0, 0,  kFull, kPrefix,    kFirstPair,     kStatus, 1000, ERR_BAD_REPLY},
    {"FirstPairLowDigit",      0,  0, 0,  kFull, kPrefix,    kFirstPair + 1, kStatus, 1000, ERR_BAD_REPLY},
    {"LowerCaseKind",          0,  0, 0,  kFull, kPrefix,    0,              0x71,    1000, ERR_UNEXPECTED_REPLY},
    {"KindBeforeLaterPair",    0,  0, 0,  kFull, kPrefix,    kSecondRunEnd,  0x52,    1000, ERR_UNEXPECTED_REPLY},
    {"KindBeforePairOfItsRun", 0,  0, 0,  kFull, kPrefix,    kFirstRunEnd,   0x52,    1000, ERR_UNEXPECTED_REPLY},
    {"LastPairOfFirstRun",     0,  0, 0,  kFull, kPrefix,    kFirstRunEnd,   kStatus, 1000, ERR_BAD_REPLY},
    {"LastPairOfSecondRun",    0,  0, 0,  kFull, kPrefix,    kSecondRunEnd,  kStatus, 1000, ERR_BAD_REPLY},
    {"BadPairBeforeCounts",    5,  0, 0,  kFull, kPrefix,    kSecondRun,     kStatus, 1000, ERR_BAD_REPLY},
    {"KindBeforeCounts",       5,  0, 0,  kFull, kPrefix,    0,              0x50,    1000, ERR_UNEXPECTED_REPLY},
    {"CountAAboveFour",        5,  0, 0,  kFull, kPrefix,    0,              kStatus, 1000, ERR_BAD_PARAM},
    {"CountBAboveFifty",       0, 51, 0,  kFull, kPrefix,    0,              kStatus, 1000, ERR_BAD_PARAM},
    {"CountBFifty",            0, 50, 0,  kFull, kPrefix,    0,              kStatus, 1000, RESULT_OK},
    {"CountCAboveSix",         0,  0, 7,  kFull, kPrefix,    0,              kStatus, 1000, ERR_BAD_PARAM},
    {"StatusCodeZero",         4,  1, 6,  kFull, kPrefix,    0,              kStatus,    0, ERR_BAD_PARAM},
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

// Which reply block byte the decoded block holds at each place: below array
// B the reply's order; from array B's start, where its levels lie, the
// big-endian fields it reaches in host order. Each such field, written by its
// setter with the value 0x04030201 cut to its width, shows where the byte of
// each significance lies; host order puts the least significant first.
std::array<std::size_t, zkr_field::kBlockSize> DecodedBlockSources() {
  std::array<std::size_t, zkr_field::kBlockSize> source{};
  std::iota(source.begin(), source.end(), std::size_t{0});
  const auto toHostOrder = [&]<typename Value>(ZkrImage& (ZkrImage::*set)(Value)) {
    auto image = Zeroed<ZkrImage>();
    (image.*set)(static_cast<Value>(0x04030201));
    const auto field = NonZeroBytes(image);
    for (const std::size_t position : field) {
      source[*field.begin() + image.bytes[position] - 1] = position;
    }
  };
  toHostOrder(&ZkrImage::Spare1);
  toHostOrder(&ZkrImage::Spare2);
  toHostOrder(&ZkrImage::SubStatus);
  toHostOrder(&ZkrImage::Spare3);
  toHostOrder(&ZkrImage::Spare4);
  return source;
}

TEST_F(ZkrReplyTest, DecodeZkrBlockTurnsTheFieldsArrayBReachesToHostOrder) {
  const ZkrImage image = ZkrWithDistinctFields();
  const auto source = DecodedBlockSources();
  ZkrBlock block;
  block.fill(0xA5);
  ASSERT_EQ(DecodeZkrBlock(block, image.Encode()), RESULT_OK);
  // The name's plain characters included: they are copied as they are.
  for (std::size_t i = 0; i < block.size(); ++i) {
    EXPECT_EQ(block[i], image.bytes[source[i]]) << "block byte " << i;
  }
}

TEST_F(ZkrReplyTest, ArrayBTakesItsLevelsFromTheBlockInHostOrder) {
  const std::size_t longest = zkr_field::kBlockSize - zkr_field::kLevelsB;  // to the block's end
  prnstat::StoreBaseInfo(0, static_cast<std::uint32_t>(longest), 0);
  const ZkrImage image = ZkrWithDistinctFields();
  const auto source = DecodedBlockSources();
  const auto created = Create(image.Encode(), PRNSTAT_FORM_ZKR);
  ASSERT_EQ(created.result, RESULT_OK);
  const LevelItem* b = ItemsB(*created.record);
  for (std::size_t i = 0; i < longest; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(b[i].level, image.bytes[source[zkr_field::kLevelsB + i]]);
    EXPECT_EQ(b[i].index, i);
  }
  EXPECT_EQ(b[1].level, created.record->level1);  // the same block bytes
  EXPECT_EQ(b[2].level, created.record->level2);
}

// Which block bytes the decoder reads, for several counts: those of every
// field the record takes and, of each array, of the elements below its count.
// Every other byte may hold anything: changing it changes nothing. Of the
// bytes read, only the reply kind decides whether the reply is taken.
// Array B's levels run from byte 96 to the end of the block, so with long
// arrays they take the bytes of the big-endian fields that nothing else maps,
// in host order: where array B ends inside such a field, it reads the field's
// last bytes.
struct ReadSetCase {
  const char* name;
  std::uint32_t countA, countB, countC;
};

class ZkrReadSetTest : public ZkrReplyTest, public ::testing::WithParamInterface<ReadSetCase> {};

std::set<std::size_t> ExpectedReadSet(const ReadSetCase& c) {
  namespace at = zkr_field;
  auto image = Zeroed<ZkrImage>();
  image.Kind(0xFF).PrinterState(0xFF).StatusCode(0xFFFF).StatusFlags(0xFFFF).DetailCode(0xFF);
  image.DetailBits(0xFFFFFFFF).DetailValue1(0xFFFF).DetailValue2(0xFFFF);
  image.Name(std::string(kNameLength, '\xFF'));
  image.Counter1(0xFFFF).Counter2(0xFFFF).AlertBits(0xFFFF).Level1(0xFF).Level2(0xFF);
  image.SubStatus(0xFFFF);
  MarkArraysAAndC(image, {c.countA, c.countB, c.countC},
                  {at::kCodes1, at::kCodes2, at::kRawValues});
  const auto source = DecodedBlockSources();
  for (std::size_t i = 0; i < c.countB; ++i) image.Byte(source[at::kLevelsB + i], 0xFF);
  return NonZeroBytes(image);
}

TEST_P(ZkrReadSetTest, ReadsExactlyTheBytesOfTheFieldsTheRecordTakes) {
  const ReadSetCase& c = GetParam();
  prnstat::StoreBaseInfo(c.countA, c.countB, c.countC);
  const auto expected = ExpectedReadSet(c);
  const ReadSet found = ProbeReadSet(ZkrImage(), PRNSTAT_FORM_ZKR, expected);
  EXPECT_EQ(found.read, expected);
  EXPECT_EQ(found.refused, std::set<std::size_t>{zkr_field::kKind});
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
  for (std::size_t i = zkr_field::kKind + 1; i < zkr_field::kBlockSize; ++i) {
    every.Byte(i, static_cast<std::uint8_t>(i * 37 + 11));
  }
  replies.push_back(every.StatusCode(2017).Name("Every Byte").Encode());
  const auto createAll = [&] {
    std::vector<std::vector<std::uint8_t>> records;
    for (const Bytes& reply : replies) {
      const auto created = Create(reply, PRNSTAT_FORM_ZKR);
      EXPECT_EQ(created.result, RESULT_OK);
      if (created.record) records.push_back(RelativeBlock(*created.record));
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
  EXPECT_EQ(refused, 2 * (zkr_field::kBlockSize - kNameLength));
  ASSERT_EQ(chosen.size(), replies.size());
  EXPECT_EQ(scalar, chosen);
}

}  // namespace
}  // namespace prnstat::test
