// Byte-order operations on reply fields.
#include "decode/byte_order.h"

#include <array>

#include <gtest/gtest.h>

namespace prnstat {
namespace {

TEST(ByteOrderTest, SwapBytes16ExchangesTheTwoBytes) {
  std::array<std::uint8_t, 2> field{0x12, 0x34};
  SwapBytes16(field);
  EXPECT_EQ(field, (std::array<std::uint8_t, 2>{0x34, 0x12}));
}

TEST(ByteOrderTest, SwapHalves32KeepsTheOrderInsideEachHalf) {
  std::array<std::uint8_t, 4> field{0x01, 0x02, 0x03, 0x04};
  SwapHalves32(field);
  EXPECT_EQ(field, (std::array<std::uint8_t, 4>{0x03, 0x04, 0x01, 0x02}));
}

TEST(ByteOrderTest, BigEndianFieldsReadAsTheirValueAfterConversion) {
  std::array<std::uint8_t, 7> bytes{0xAA, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06};
  BigEndian32ToHost<1>(std::span<std::uint8_t, 7>(bytes));
  EXPECT_EQ(Load32At<1>(std::span<const std::uint8_t, 7>(bytes)), 0x01020304u);
  BigEndian16ToHost<5>(std::span<std::uint8_t, 7>(bytes));
  EXPECT_EQ(Load16At<5>(std::span<const std::uint8_t, 7>(bytes)), 0x0506);
  EXPECT_EQ(bytes[0], 0xAA);
}

TEST(ByteOrderTest, LoadsReadLittleEndianAtAnyOffset) {
  const std::array<std::uint8_t, 6> bytes{0x00, 0x78, 0x56, 0x34, 0x12, 0x00};
  EXPECT_EQ(Load32At<1>(std::span<const std::uint8_t, 6>(bytes)), 0x12345678u);
  EXPECT_EQ(Load16At<3>(std::span<const std::uint8_t, 6>(bytes)), 0x1234);
}

}  // namespace
}  // namespace prnstat
