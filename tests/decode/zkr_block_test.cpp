// The decoded ZKR block: every byte is written, whatever the block held.
#include <array>
#include <cstdint>

#include <gtest/gtest.h>

#include "decode/zkr_reply.h"
#include "support/distinct_fields.h"
#include "support/reply_builders.h"

#include "prnstat.h"

namespace prnstat::test {
namespace {

// The same reply decoded into blocks that held different garbage gives the
// same block: no byte, the name's place (20 to 83) included, keeps what the
// block held before. The name's place holds the name's characters as the
// reply sends them, padding included.
TEST(DecodeZkrBlockTest, EveryByteOfTheBlockIsWritten) {
  const Bytes reply = ZkrWithDistinctFields().Name("Every Byte Defined").Encode();
  ZkrBlock first;
  ZkrBlock second;
  first.fill(0x00);
  second.fill(0xFF);
  ASSERT_EQ(DecodeZkrBlock(first, reply), RESULT_OK);
  ASSERT_EQ(DecodeZkrBlock(second, reply), RESULT_OK);
  for (std::size_t i = 0; i < kZkrBlockSize; ++i) {
    EXPECT_EQ(first[i], second[i]) << "block byte " << i << " kept what the block held";
  }
  for (std::size_t i = 0; i < kNameLength; ++i) {
    EXPECT_EQ(first[zkr_field::kName + i], reply[zkr_text::kNameRun + i]) << "name byte " << i;
  }
}

}  // namespace
}  // namespace prnstat::test
