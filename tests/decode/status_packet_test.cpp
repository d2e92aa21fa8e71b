// The binary status packet, end to end through CreateStatusInfo.
#include "decode/status_packet.h"

#include <set>
#include <string>

#include <gtest/gtest.h>

#include "support/case_name.h"
#include "support/distinct_fields.h"
#include "support/read_set.h"
#include "support/record_helpers.h"
#include "support/reply_builders.h"

namespace prnstat::test {
namespace {

// Builds binary packets with PacketImage, decodes them through Create with PRNSTAT_FORM_PACKET,
// and checks either the record that comes back or the error code. The array counts are not part of
// the call: StoreBaseInfo sets them beforehand, and tests that skip it run with what the fixture
// provides. The parameterized suites cover the status code remap, the order of the checks and the
// set of packet bytes that influence the result. That last set is worked out from the image
// setters and compared with what probing the decoder finds.
PRNSTAT_PRINT_ROWS_BY_NAME

using StatusPacketTest = BaseInfoFixture;

// Where each field lands: FieldMapTest.MapsEveryFieldOfTheReply/Packet.

TEST_F(StatusPacketTest, LongerBufferDecodesLikeItsFirst251Bytes) {
  // These are the highest counts the packet form accepts, so the comparison takes in all the array
  // elements. They must be stored before either Create call.
  prnstat::StoreBaseInfo(4, 1, 6);
  const auto exact = Create(PacketWithDistinctFields().Encode(), PRNSTAT_FORM_PACKET);
  auto longer = PacketWithDistinctFields().Encode();
  // The filler is nonzero, so a field or array element read past the packet's end would not pass
  // for an empty one.
  longer.resize(4096, 0x5A);
  const auto extended = Create(longer, PRNSTAT_FORM_PACKET);
  ASSERT_EQ(exact.result, RESULT_OK);
  ASSERT_EQ(extended.result, RESULT_OK);
  EXPECT_TRUE(std::ranges::equal(AreaBytes(*exact.record), AreaBytes(*extended.record)));
}

// The expected statusCode and mark count only where result is RESULT_OK; the zeros in failing rows
// are never compared.
struct RemapCase {
  const char* name;
  std::uint16_t code;
  std::uint8_t state;
  std::int32_t result;
  std::uint16_t statusCode;
  std::uint8_t mark;
};

class PacketRemapTest : public StatusPacketTest, public ::testing::WithParamInterface<RemapCase> {};

// The detail state can decide whether a code is accepted, yet it must reach the record unchanged,
// which is why it is compared with the input rather than with an expected value.
TEST_P(PacketRemapTest, StatusCodeIsRemapped) {
  const RemapCase& c = GetParam();
  const auto created =
      Create(PacketImage().StatusCode(c.code).DetailState(c.state).Encode(), PRNSTAT_FORM_PACKET);
  ASSERT_EQ(created.result, c.result);
  if (c.result == RESULT_OK) {
    EXPECT_EQ(created.record->statusCode, c.statusCode);
    EXPECT_EQ(Detail(*created.record).mark, c.mark);
    EXPECT_EQ(Detail(*created.record).state, c.state);
  }
}

// Code 1 becomes 1012 and gets mark 2, just as 1012 itself does. Code 16 becomes 4 with state 2
// but fails with states 0 and 1. Code 0 is refused even with state 2, so that state does not
// rescue it.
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

// The flags have all bits but the top one set, and both masks come out as 0x000F0F0F: bits 0 to 3,
// 8 to 11 and 16 to 19.
TEST_F(StatusPacketTest, Code4236TakesItsFlagRule) {
  const auto created =
      Create(PacketImage().StatusCode(4236).StatusFlags(0x7FFF).Encode(), PRNSTAT_FORM_PACKET);
  ASSERT_EQ(created.result, RESULT_OK);
  EXPECT_EQ(created.record->statusCode, 4236);
  EXPECT_EQ(created.record->errorConditionMask, 0x000F0F0Fu);
  EXPECT_EQ(created.record->conditionMask, 0x000F0F0Fu);
}

// Lies beyond the packet's last offset, so it cannot be mistaken for a byte to spoil.
constexpr std::size_t kNone = 999;
constexpr std::size_t kFull = packet_field::kLength;
constexpr std::size_t kShort = packet_field::kLength - 1;
constexpr std::size_t kByte0 = packet_field::kSignature0;
constexpr std::size_t kByte3 = packet_field::kSignature3;
constexpr std::size_t kByte16 = packet_field::kSignature16;

// Failure order: length, signature, counts, remap, classification. Each row
// names what it changes from a whole valid packet with zero counts.
struct PacketFailureCase {
  const char* name;
  std::uint32_t countA = 0, countB = 0, countC = 0;
  std::size_t length = kFull;
  std::size_t badByte = kNone;  // a signature byte to spoil, or kNone
  std::uint8_t badValue = 0;
  std::uint16_t statusCode = 1000;
  std::int32_t result;
};

class PacketFailureOrderTest : public StatusPacketTest,
                               public ::testing::WithParamInterface<PacketFailureCase> {};

// Detail state 1 makes code 16 fail its remap; state 2 would let it through. The byte is spoiled
// before the packet is cut, so one row can carry both a bad signature and a short length.
TEST_P(PacketFailureOrderTest, FirstFailingCheckDecides) {
  const PacketFailureCase& c = GetParam();
  prnstat::StoreBaseInfo(c.countA, c.countB, c.countC);
  PacketImage image;
  image.StatusCode(c.statusCode).DetailState(1);
  if (c.badByte != kNone) image.Byte(c.badByte, c.badValue);
  auto packet = image.Encode();
  packet.resize(c.length);
  EXPECT_EQ(Create(packet, PRNSTAT_FORM_PACKET).result, c.result);
}

INSTANTIATE_TEST_SUITE_P(
    Order, PacketFailureOrderTest,
    ::testing::Values(
        PacketFailureCase{
            .name = "Valid", .countA = 4, .countB = 1, .countC = 6, .result = RESULT_OK},
        PacketFailureCase{.name = "Empty", .length = 0, .result = ERR_BAD_SIZE},
        PacketFailureCase{.name = "ShortByOne", .length = kShort, .result = ERR_BAD_SIZE},
        PacketFailureCase{.name = "ShortBeforeSignature",
                          .length = kShort,
                          .badByte = kByte0,
                          .badValue = 0xFE,
                          .result = ERR_BAD_SIZE},
        PacketFailureCase{
            .name = "Byte0", .badByte = kByte0, .badValue = 0xFE, .result = ERR_BAD_REPLY},
        PacketFailureCase{
            .name = "Byte16", .badByte = kByte16, .badValue = 0xC3, .result = ERR_BAD_REPLY},
        PacketFailureCase{
            .name = "Byte3F6", .badByte = kByte3, .badValue = 0xF6, .result = ERR_BAD_REPLY},
        PacketFailureCase{
            .name = "Byte3F7", .badByte = kByte3, .badValue = 0xF7, .result = RESULT_OK},
        PacketFailureCase{
            .name = "Byte3FF", .badByte = kByte3, .badValue = 0xFF, .result = RESULT_OK},
        PacketFailureCase{.name = "SignatureBeforeCounts",
                          .countA = 5,
                          .countB = 2,
                          .countC = 7,
                          .badByte = kByte16,
                          .badValue = 0x00,
                          .result = ERR_BAD_REPLY},
        PacketFailureCase{.name = "CountA", .countA = 5, .result = ERR_BAD_PARAM},
        PacketFailureCase{.name = "CountB", .countB = 2, .result = ERR_BAD_PARAM},
        PacketFailureCase{.name = "CountC", .countC = 7, .result = ERR_BAD_PARAM},
        PacketFailureCase{
            .name = "CountsBeforeRemap", .countC = 7, .statusCode = 16, .result = ERR_BAD_PARAM},
        PacketFailureCase{.name = "Remap",
                          .countA = 4,
                          .countB = 1,
                          .countC = 6,
                          .statusCode = 16,
                          .result = ERR_FAILED},
        PacketFailureCase{.name = "StatusCodeZero",
                          .countA = 4,
                          .countB = 1,
                          .countC = 6,
                          .statusCode = 0,
                          .result = ERR_BAD_PARAM},
        PacketFailureCase{.name = "ZeroCounts", .result = RESULT_OK}),
    CaseName());

// Which packet bytes the decoder reads, for several counts: the signature,
// whose change refuses the packet, every field the record takes and, of each
// array, the elements below its count. Every other byte may hold anything:
// changing it changes nothing.
struct ReadSetCase {
  const char* name;
  std::uint32_t countA, countB, countC;
};

class PacketReadSetTest : public StatusPacketTest,
                          public ::testing::WithParamInterface<ReadSetCase> {};

// Serves both as part of the expected read set and as the exact set of bytes whose change must
// refuse the packet.
std::set<std::size_t> SignatureBytes() {
  std::set<std::size_t> bytes;
  for (std::size_t i = 0; i < packet_field::kLength; ++i) {
    if (PacketImage::IsSignatureByte(i)) bytes.insert(i);
  }
  return bytes;
}

// Starts from a zeroed image and fills the fields the record takes, so the offsets left nonzero
// are the expected set. The values are all ones because a zero byte inside a field, as in 0x00FF,
// would drop out of the set.
std::set<std::size_t> ExpectedReadSet(const ReadSetCase& c) {
  namespace at = packet_field;
  auto image = Zeroed<PacketImage>();
  for (const std::size_t i : SignatureBytes()) image.Byte(i, 0xFF);
  image.DetailCode(0xFF).DetailState(0xFF).StatusCode(0xFFFF).DetailValue1(0xFFFF);
  image.DetailValue2(0xFFFF).DetailExtra(0xFF).PrinterState(0xFF).StatusFlags(0xFFFF);
  image.Name(std::string(kNameLength, '\xFF'));
  image.Counter1(0xFFFFFFFF).Counter2(0xFFFFFFFF).AlertBits(0xFFFF).Level1(0xFF).Level2(0xFF);
  image.SubStatus(0xFFFF);
  MarkArraysAAndC(image, {c.countA, c.countB, c.countC},
                  {at::kCodes1, at::kCodes2, at::kRawValues});
  // Array B holds at most one element in this form, a count of 2 being refused, so a single level
  // byte covers it.
  if (c.countB > 0) image.LevelB(0xFF);
  return NonZeroBytes(image);
}

// The counts must be stored before probing, as they decide which array bytes matter. Comparing
// whole sets catches a byte read needlessly as well as one that is missed.
TEST_P(PacketReadSetTest, ReadsExactlyTheBytesOfTheFieldsTheRecordTakes) {
  const ReadSetCase& c = GetParam();
  prnstat::StoreBaseInfo(c.countA, c.countB, c.countC);
  const auto expected = ExpectedReadSet(c);
  const ReadSet found = ProbeReadSet(PacketImage(), PRNSTAT_FORM_PACKET, expected);
  EXPECT_EQ(found.read, expected);
  EXPECT_EQ(found.refused, SignatureBytes());
}

// Some leaves array B out, while Odd gives A and C partial counts, so a decoder that ignored a
// count and read a whole array would fail.
INSTANTIATE_TEST_SUITE_P(Counts, PacketReadSetTest,
                         ::testing::Values(ReadSetCase{"None", 0, 0, 0},
                                           ReadSetCase{"Some", 2, 0, 1},
                                           ReadSetCase{"Odd", 1, 1, 3},
                                           ReadSetCase{"All", 4, 1, 6}),
                         CaseName());

}  // namespace
}  // namespace prnstat::test
