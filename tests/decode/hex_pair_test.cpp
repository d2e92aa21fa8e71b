// Hexadecimal digit pairs, checked over every pair of byte values.
#include "decode/hex_pair.h"

#include <array>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace prnstat {
namespace {

// Reference: the digit's value, or -1, from a plain list of the digits.
int DigitValue(int c) {
  const std::string digits = "0123456789abcdef";
  const std::string upper = "0123456789ABCDEF";
  for (int i = 0; i < 16; ++i) {
    if (c == digits[i] || c == upper[i]) return i;
  }
  return -1;
}

TEST(DecodeHexPairTest, AgreesWithTheDigitListForEveryPair) {
  for (int high = 0; high < 256; ++high) {
    for (int low = 0; low < 256; ++low) {
      const std::array<std::uint8_t, 2> text{static_cast<std::uint8_t>(high),
                                             static_cast<std::uint8_t>(low)};
      std::uint8_t out = 0;
      const bool valid = DecodeHexPair(text, out);
      const int h = DigitValue(high), l = DigitValue(low);
      ASSERT_EQ(valid, h >= 0 && l >= 0) << high << "," << low;
      if (valid) {
        ASSERT_EQ(out, h * 16 + l) << high << "," << low;
      }
    }
  }
}

TEST(DecodeHexRunTest, DecodesEveryPairAndStopsAtAnInvalidOne) {
  const std::string text = "00aFfF7e";
  std::vector<std::uint8_t> out(4);
  ASSERT_TRUE(DecodeHexRun({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}, out));
  EXPECT_EQ(out, (std::vector<std::uint8_t>{0x00, 0xAF, 0xFF, 0x7E}));
  for (std::size_t bad = 0; bad < text.size(); ++bad) {
    std::string broken = text;
    broken[bad] = ' ';
    EXPECT_FALSE(
        DecodeHexRun({reinterpret_cast<const std::uint8_t*>(broken.data()), broken.size()}, out))
        << "invalid character at " << bad;
  }
}

// The fast path against the reference: every byte value at every position of
// runs long enough to take whole vector steps and a scalar tail.
TEST(DecodeHexRunTest, AgreesWithThePairByPairReferenceForEveryByteAtEveryPosition) {
  for (const std::size_t pairs : {8u, 19u, 62u}) {
    std::vector<std::uint8_t> text(2 * pairs);
    for (std::size_t i = 0; i < text.size(); ++i) text[i] = "0123456789abcdefABCDEF"[i % 22];
    for (std::size_t position = 0; position < text.size(); ++position) {
      for (int value = 0; value < 256; ++value) {
        std::vector<std::uint8_t> changed = text;
        changed[position] = static_cast<std::uint8_t>(value);
        std::vector<std::uint8_t> fast(pairs), reference(pairs);
        const bool fastValid = DecodeHexRun(changed, fast);
        const bool referenceValid = DecodeHexRunScalar(changed, reference);
        ASSERT_EQ(fastValid, referenceValid)
            << pairs << " pairs, position " << position << ", byte " << value;
        if (fastValid) {
          ASSERT_EQ(fast, reference)
              << pairs << " pairs, position " << position << ", byte " << value;
        }
      }
    }
  }
}

}  // namespace
}  // namespace prnstat
