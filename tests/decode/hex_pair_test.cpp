// Hexadecimal digit pairs, checked over every pair of byte values.
#include "decode/hex_pair.h"

#include <array>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/case_name.h"

namespace prnstat {
namespace {

PRNSTAT_PRINT_ROWS_BY_NAME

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

// Every decoder DecodeHexRun may use on this CPU, with its name.
struct NamedDecoder {
  const char* name;
  HexRunDecoder decoder;
};

std::vector<NamedDecoder> DecodersOfThisCpu() {
  std::vector<NamedDecoder> decoders{{"Scalar", &DecodeHexRunScalar}};
#if defined(PRNSTAT_HAS_SSE2_HEX_DECODER)
  if (CpuHasSse2()) decoders.push_back({"Sse2", &DecodeHexRunSse2});
#endif
  return decoders;
}

// Makes DecodeHexRun use one decoder for the test's length, and returns it to
// the CPU's choice afterwards.
class ForcedHexRunDecoder {
 public:
  explicit ForcedHexRunDecoder(HexRunDecoder decoder) { UseHexRunDecoder(decoder); }
  ~ForcedHexRunDecoder() { UseHexRunDecoder(nullptr); }
  ForcedHexRunDecoder(const ForcedHexRunDecoder&) = delete;
  ForcedHexRunDecoder& operator=(const ForcedHexRunDecoder&) = delete;
};

// Each decoder against the reference: every byte value at every position of
// runs that take whole vector steps of one and of two registers, an
// overlapping last step, or no vector step at all.
TEST(DecodeHexRunTest, AgreesWithThePairByPairReferenceForEveryByteAtEveryPosition) {
  for (const NamedDecoder& named : DecodersOfThisCpu()) {
    SCOPED_TRACE(named.name);
    const ForcedHexRunDecoder forced(named.decoder);
    for (const std::size_t pairs : {1u, 7u, 8u, 11u, 15u, 16u, 17u, 19u, 32u, 62u}) {
      std::vector<std::uint8_t> text(2 * pairs);
      for (std::size_t i = 0; i < text.size(); ++i) text[i] = "0123456789abcdefABCDEF"[i % 22];
      for (std::size_t position = 0; position < text.size(); ++position) {
        for (int value = 0; value < 256; ++value) {
          std::vector<std::uint8_t> changed = text;
          changed[position] = static_cast<std::uint8_t>(value);
          std::vector<std::uint8_t> direct(pairs), chosen(pairs), reference(pairs);
          const bool directValid = named.decoder(changed, direct);
          const bool chosenValid = DecodeHexRun(changed, chosen);
          const bool referenceValid = DecodeHexRunScalar(changed, reference);
          ASSERT_EQ(directValid, referenceValid)
              << pairs << " pairs, position " << position << ", byte " << value;
          ASSERT_EQ(chosenValid, referenceValid)
              << pairs << " pairs, position " << position << ", byte " << value;
          if (referenceValid) {
            ASSERT_EQ(direct, reference)
                << pairs << " pairs, position " << position << ", byte " << value;
            ASSERT_EQ(chosen, reference)
                << pairs << " pairs, position " << position << ", byte " << value;
          }
        }
      }
    }
  }
}

// Each decoder reads only the run's characters (a sanitizer sees any read
// past them) and writes exactly its bytes: the bytes around both are left as they were.
TEST(DecodeHexRunTest, EveryDecoderStaysInsideTheRun) {
  for (const NamedDecoder& named : DecodersOfThisCpu()) {
    SCOPED_TRACE(named.name);
    for (const std::size_t pairs : {1u, 8u, 11u, 16u, 19u, 62u}) {
      std::vector<std::uint8_t> out(pairs + 2, 0xEE);
      const std::vector<std::uint8_t> text(2 * pairs, '7');
      ASSERT_TRUE(named.decoder(text, std::span<std::uint8_t>(out).subspan(1, pairs))) << pairs;
      EXPECT_EQ(out.front(), 0xEE) << pairs;
      EXPECT_EQ(out.back(), 0xEE) << pairs;
      for (std::size_t i = 1; i <= pairs; ++i) EXPECT_EQ(out[i], 0x77) << pairs << " pairs, " << i;
    }
  }
}

struct SizesCase {
  const char* name;
  std::size_t textSize, outSize;
};

class HexRunSizesTest : public ::testing::TestWithParam<SizesCase> {};

// Each decoder, and the one chosen, checks where it is entered that the text
// holds exactly two characters for each output byte: any other pair of sizes
// is refused before a byte is read or written, whatever the characters.
TEST_P(HexRunSizesTest, EveryDecoderRefusesATextNotTwiceTheOutput) {
  const SizesCase& c = GetParam();
  const std::vector<std::uint8_t> text(c.textSize, '7');
  std::vector<NamedDecoder> decoders = DecodersOfThisCpu();
  decoders.push_back({"Chosen", &DecodeHexRun});
  for (const NamedDecoder& named : decoders) {
    SCOPED_TRACE(named.name);
    std::vector<std::uint8_t> out(c.outSize, 0xEE);
    EXPECT_FALSE(named.decoder(text, out));
    EXPECT_EQ(out, std::vector<std::uint8_t>(c.outSize, 0xEE)) << "written";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, HexRunSizesTest,
    ::testing::Values(SizesCase{"TextOneShort", 123, 62}, SizesCase{"TextOneLong", 125, 62},
                      SizesCase{"TextOnePairShort", 122, 62}, SizesCase{"TextOnePairLong", 126, 62},
                      SizesCase{"OneCharacterPerByte", 19, 19},
                      SizesCase{"ShortRunTextOneShort", 13, 7}, SizesCase{"NoTextForAByte", 0, 1},
                      SizesCase{"TextForNoByte", 2, 0}),
    test::CaseName());

// Every x86 CPU this module meets has SSE2: the choice made at run time must
// be the SSE2 decoder, also on the 32-bit builds, which are compiled without
// assuming it.
TEST(HexRunDecoderChoiceTest, ThisCpuGetsTheSse2Decoder) {
#if defined(PRNSTAT_HAS_SSE2_HEX_DECODER)
  EXPECT_TRUE(CpuHasSse2());
  EXPECT_EQ(ActiveHexRunDecoder(), &DecodeHexRunSse2);
  EXPECT_EQ(ChooseHexRunDecoder(true), &DecodeHexRunSse2);
#else
  EXPECT_EQ(ActiveHexRunDecoder(), &DecodeHexRunScalar);
#endif
}

TEST(HexRunDecoderChoiceTest, ACpuWithoutSse2GetsTheScalarDecoder) {
  EXPECT_EQ(ChooseHexRunDecoder(false), &DecodeHexRunScalar);
}

TEST(HexRunDecoderChoiceTest, TheHookForcesADecoderAndNullRestoresTheChoice) {
  const HexRunDecoder chosen = ActiveHexRunDecoder();
  {
    const ForcedHexRunDecoder forced(&DecodeHexRunScalar);
    EXPECT_EQ(ActiveHexRunDecoder(), &DecodeHexRunScalar);
    const std::string text = "00aFfF7e0123456789ABCDEF";
    std::vector<std::uint8_t> out(12);
    ASSERT_TRUE(
        DecodeHexRun({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}, out));
    EXPECT_EQ(out, (std::vector<std::uint8_t>{0x00, 0xAF, 0xFF, 0x7E, 0x01, 0x23, 0x45, 0x67, 0x89,
                                              0xAB, 0xCD, 0xEF}));
  }
  EXPECT_EQ(ActiveHexRunDecoder(), chosen);
}

}  // namespace
}  // namespace prnstat
