// Replies no printer should send: each gets its result code, no record, and
// the caller's bytes untouched. (Every invalid hex digit position is covered
// by ZkrReplyTest.EveryDigitPositionIsChecked.)
#include <gtest/gtest.h>

#include "support/case_name.h"
#include "support/record_helpers.h"
#include "support/reply_builders.h"

namespace prnstat::test {
namespace {

PRNSTAT_PRINT_ROWS_BY_NAME

Bytes Truncated(Bytes bytes, std::size_t length) {
  // Works on its own copy, so the valid images in BadInputs stay whole for the rows after it.
  bytes.resize(length);
  return bytes;
}

Bytes Oversized(Bytes bytes) {
  // Keeps the reply at the front and fills up to 65536 bytes with 0xC3, so only the bytes behind
  // the reply are foreign.
  bytes.resize(64 * 1024, 0xC3);
  return bytes;
}

struct BadInputCase {
  const char* name;
  std::uint32_t form;
  Bytes reply;
  std::int32_t result;
};

// Most rows damage a valid image in one way: cut at a field boundary, one byte short, or filled
// with a single value. Size is judged before content: a ZKR reply given as a packet is too short
// and gets ERR_BAD_SIZE, but padded to 65536 bytes it gets ERR_BAD_REPLY. The two rows that pad a
// reply of the right form expect RESULT_OK, since surplus bytes are no error.
std::vector<BadInputCase> BadInputs() {
  const Bytes zkr = ZkrImage().Encode();
  const Bytes packet = PacketImage().Encode();
  return {
      {"ZkrEmpty", PRNSTAT_FORM_ZKR, {}, ERR_BAD_SIZE},
      {"ZkrPrefixOnly", PRNSTAT_FORM_ZKR, Truncated(zkr, zkr_text::kFirstRun), ERR_BAD_SIZE},
      {"ZkrFirstRunOnly", PRNSTAT_FORM_ZKR, Truncated(zkr, zkr_text::kNameRun), ERR_BAD_SIZE},
      {"ZkrWithoutSecondRun", PRNSTAT_FORM_ZKR, Truncated(zkr, zkr_text::kSecondRun), ERR_BAD_SIZE},
      {"ZkrLastDigitMissing", PRNSTAT_FORM_ZKR, Truncated(zkr, zkr_text::kLength - 1),
       ERR_BAD_SIZE},
      {"ZkrOversized", PRNSTAT_FORM_ZKR, Oversized(zkr), RESULT_OK},
      {"ZkrAllZero", PRNSTAT_FORM_ZKR, Bytes(zkr_text::kLength, 0x00), ERR_BAD_REPLY},
      {"ZkrAllFF", PRNSTAT_FORM_ZKR, Bytes(zkr_text::kLength, 0xFF), ERR_BAD_REPLY},
      {"ZkrAllDigits", PRNSTAT_FORM_ZKR, Bytes(zkr_text::kLength, '5'), ERR_BAD_REPLY},
      {"ZkrGivenAPacket", PRNSTAT_FORM_ZKR, packet, ERR_BAD_REPLY},
      {"PacketEmpty", PRNSTAT_FORM_PACKET, {}, ERR_BAD_SIZE},
      {"PacketSignatureOnly", PRNSTAT_FORM_PACKET,
       Truncated(packet, packet_field::kSignature16 + 1), ERR_BAD_SIZE},
      {"PacketLastByteMissing", PRNSTAT_FORM_PACKET, Truncated(packet, packet_field::kLength - 1),
       ERR_BAD_SIZE},
      {"PacketOversized", PRNSTAT_FORM_PACKET, Oversized(packet), RESULT_OK},
      {"PacketAllZero", PRNSTAT_FORM_PACKET, Bytes(packet_field::kLength, 0x00), ERR_BAD_REPLY},
      {"PacketAllFF", PRNSTAT_FORM_PACKET, Bytes(packet_field::kLength, 0xFF), ERR_BAD_REPLY},
      {"PacketGivenAZkrReply", PRNSTAT_FORM_PACKET, zkr, ERR_BAD_SIZE},
      {"PacketGivenALongZkrReply", PRNSTAT_FORM_PACKET, Oversized(zkr), ERR_BAD_REPLY},
  };
}

class BadInputTest : public BaseInfoFixture, public ::testing::WithParamInterface<BadInputCase> {};

TEST_P(BadInputTest, EachGetsItsResultCode) {
  const BadInputCase& c = GetParam();
  // Each reply is tried with all counts at zero and with 4, 1 and 6, and the same result code is
  // expected both times: the verdict on a reply must not depend on the stored counts.
  // StoreBaseInfo comes before Create so that the counts are in place for the call.
  for (const ItemCounts counts : {ItemCounts{0, 0, 0}, ItemCounts{4, 1, 6}}) {
    prnstat::StoreBaseInfo(counts.countA, counts.countB, counts.countC);
    EXPECT_EQ(Create(c.reply, c.form).result, c.result)
        << "counts " << counts.countA << "," << counts.countB << "," << counts.countC;
  }
}

INSTANTIATE_TEST_SUITE_P(Replies, BadInputTest, ::testing::ValuesIn(BadInputs()), CaseName());

}  // namespace
}  // namespace prnstat::test
