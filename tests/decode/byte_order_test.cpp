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

// Swapping halves alone does not reverse a field. A full 32-bit reversal also needs SwapBytes16 on
// each half, as the comparison test further down does.
TEST(ByteOrderTest, SwapHalves32KeepsTheOrderInsideEachHalf) {
  std::array<std::uint8_t, 4> field{0x01, 0x02, 0x03, 0x04};
  SwapHalves32(field);
  EXPECT_EQ(field, (std::array<std::uint8_t, 4>{0x03, 0x04, 0x01, 0x02}));
}

TEST(ByteOrderTest, BigEndianFieldsReadAsTheirValueAfterConversion) {
  // The 32-bit field sits at the odd offset 1 and the 16-bit field follows directly at 5. The
  // leading 0xAA belongs to neither and must survive both conversions.
  std::array<std::uint8_t, 7> bytes{0xAA, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06};
  BigEndian32ToHost<1>(std::span<std::uint8_t, 7>(bytes));
  EXPECT_EQ(Load32At<1>(std::span<const std::uint8_t, 7>(bytes)), 0x01020304u);
  BigEndian16ToHost<5>(std::span<std::uint8_t, 7>(bytes));
  EXPECT_EQ(Load16At<5>(std::span<const std::uint8_t, 7>(bytes)), 0x0506);
  EXPECT_EQ(bytes[0], 0xAA);
}

TEST(ByteOrderTest, LoadsReadLittleEndianAtAnyOffset) {
  // The zeros at both ends expose a wrong offset: a 32-bit load from 0 instead of 1 would read
  // 0x34567800.
  const std::array<std::uint8_t, 6> bytes{0x00, 0x78, 0x56, 0x34, 0x12, 0x00};
  EXPECT_EQ(Load32At<1>(std::span<const std::uint8_t, 6>(bytes)), 0x12345678u);
  EXPECT_EQ(Load16At<3>(std::span<const std::uint8_t, 6>(bytes)), 0x1234);
}

// The conversions, which read and write each field as one value, against
// the byte exchanges they stand for.
TEST(ByteOrderTest, ConversionsExchangeBytesAsSwapBytes16AndSwapHalves32Do) {
  for (unsigned value = 0; value <= 0xFF; ++value) {
    std::array<std::uint8_t, 8> converted{};
    for (std::size_t i = 0; i < converted.size(); ++i) {
      // Gives each round a different byte pattern, reduced to 8 bits; value 1 yields 5, 9, 13, 17,
      // 21, 25, 29, 33.
      converted[i] = static_cast<std::uint8_t>(value * (i + 5) + 3 * i);
    }
    // Copied before the conversions, which change their array in place.
    auto exchanged = converted;
    BigEndian32ToHost<1>(std::span<std::uint8_t, 8>(converted));
    BigEndian16ToHost<6>(std::span<std::uint8_t, 8>(converted));
    const std::span<std::uint8_t, 8> bytes(exchanged);
    // Three exchanges reverse the field at offset 1. With 9, 13, 17, 21 the two byte swaps give
    // 13, 9, 21, 17, and the swap of halves gives 21, 17, 13, 9.
    SwapBytes16(bytes.subspan<1, 2>());
    SwapBytes16(bytes.subspan<3, 2>());
    SwapHalves32(bytes.subspan<1, 4>());
    SwapBytes16(bytes.subspan<6, 2>());
    // Whole arrays are compared, so bytes 0 and 5, outside both fields, must also be unchanged.
    ASSERT_EQ(converted, exchanged) << value;
  }
}

TEST(ByteOrderTest, BigEndianLoadsReadWhatConversionThenLoadReads) {
  const std::array<std::uint8_t, 7> bytes{0xAA, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06};
  const std::span<const std::uint8_t, 7> view(bytes);
  EXPECT_EQ(LoadBigEndian32At<1>(view), 0x01020304u);
  EXPECT_EQ(LoadBigEndian16At<5>(view), 0x0506);
  EXPECT_EQ(LoadBigEndian16At<0>(view), 0xAA01);
  for (unsigned value = 0; value <= 0xFF; ++value) {
    std::array<std::uint8_t, 6> converted{};
    for (std::size_t i = 0; i < converted.size(); ++i) {
      converted[i] = static_cast<std::uint8_t>(value * (i + 3) + i);
    }
    // The big-endian loads need the bytes as they were, so they read this copy while the
    // conversions rewrite the other array.
    const auto original = converted;
    const std::span<const std::uint8_t, 6> before(original);
    BigEndian32ToHost<0>(std::span<std::uint8_t, 6>(converted));
    BigEndian16ToHost<4>(std::span<std::uint8_t, 6>(converted));
    const std::span<const std::uint8_t, 6> after(converted);
    ASSERT_EQ(LoadBigEndian32At<0>(before), Load32At<0>(after)) << value;
    ASSERT_EQ(LoadBigEndian16At<4>(before), Load16At<4>(after)) << value;
  }
}

}  // namespace
}  // namespace prnstat
