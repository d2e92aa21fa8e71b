// Hexadecimal digit pairs, checked over every pair of byte values.
#include "decode/hex_pair.h"

#include <array>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/cpu_sse2.h"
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

// The bytes of `text`, without its terminating NUL.
template <std::size_t Size>
std::array<std::uint8_t, Size - 1> TextBytes(const char (&text)[Size]) {
  std::array<std::uint8_t, Size - 1> bytes{};
  for (std::size_t i = 0; i + 1 < Size; ++i) bytes[i] = static_cast<std::uint8_t>(text[i]);
  return bytes;
}

// A run over vectors of the test's own.
HexRun RunOver(const std::vector<std::uint8_t>& text, std::vector<std::uint8_t>& out) {
  return {text.data(), out.data(), out.size()};
}

TEST(DecodeHexRunsTest, CountsTheRunsBeforeTheFirstWithAnInvalidPair) {
  const auto first = TextBytes("00aFfF7e");
  const auto second = TextBytes("0123456789ABCDEFabcdef00");
  std::array<std::uint8_t, 4> firstOut{};
  std::array<std::uint8_t, 12> secondOut{};
  const auto runs = [&](std::span<const std::uint8_t, 8> one,
                        std::span<const std::uint8_t, 24> two) {
    return HexRuns{MakeHexRun(one, std::span(firstOut)), MakeHexRun(two, std::span(secondOut))};
  };
  ASSERT_EQ(DecodeHexRuns(runs(first, second)), 2u);
  EXPECT_EQ(firstOut, (std::array<std::uint8_t, 4>{0x00, 0xAF, 0xFF, 0x7E}));
  EXPECT_EQ(secondOut, (std::array<std::uint8_t, 12>{0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF,
                                                     0xAB, 0xCD, 0xEF, 0x00}));
  for (std::size_t bad = 0; bad < first.size(); ++bad) {
    auto broken = first;
    broken[bad] = ' ';
    EXPECT_EQ(DecodeHexRuns(runs(broken, second)), 0u) << "first run, character " << bad;
  }
  for (std::size_t bad = 0; bad < second.size(); ++bad) {
    auto broken = second;
    broken[bad] = 'g';
    EXPECT_EQ(DecodeHexRuns(runs(first, broken)), 1u) << "second run, character " << bad;
    auto firstBroken = first;
    firstBroken[bad % first.size()] = 'G';
    EXPECT_EQ(DecodeHexRuns(runs(firstBroken, broken)), 0u) << "both runs, character " << bad;
  }
}

// Whether MakeHexRun takes a text of TextSize characters for Pairs bytes.
template <std::size_t TextSize, std::size_t Pairs>
constexpr bool kMakeHexRunTakes = requires(std::span<const std::uint8_t, TextSize> text,
                                           std::span<std::uint8_t, Pairs> out) {
  MakeHexRun(text, out);
};

// The text holds exactly two characters for each output byte, or the call
// does not compile; runs of sizes known only at run time do not compile
// either, so a caller's slip is never taken for a malformed reply.
static_assert(kMakeHexRunTakes<124, 62> && kMakeHexRunTakes<40, 20> && kMakeHexRunTakes<2, 1>);
static_assert(!kMakeHexRunTakes<123, 62>);  // text one short
static_assert(!kMakeHexRunTakes<125, 62>);  // text one long
static_assert(!kMakeHexRunTakes<122, 62>);  // text one pair short
static_assert(!kMakeHexRunTakes<126, 62>);  // text one pair long
static_assert(!kMakeHexRunTakes<19, 19>);   // one character per byte
static_assert(!kMakeHexRunTakes<13, 7>);    // short run, text one short
static_assert(!kMakeHexRunTakes<0, 1>);     // no text for a byte
static_assert(!kMakeHexRunTakes<2, 0>);     // text for no byte
static_assert(!kMakeHexRunTakes<std::dynamic_extent, std::dynamic_extent>);
static_assert(!kMakeHexRunTakes<124, std::dynamic_extent>);
static_assert(!kMakeHexRunTakes<std::dynamic_extent, 62>);

// Every decoder DecodeHexRuns may use on this CPU, with its name.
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

// Makes DecodeHexRuns use one decoder for the test's length, and returns it to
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
// overlapping last step, or no vector step at all; the run changed as the
// first of the two and as the second, beside a valid one.
TEST(DecodeHexRunTest, AgreesWithThePairByPairReferenceForEveryByteAtEveryPosition) {
  const std::vector<std::uint8_t> otherText(2 * 20, 'a');
  for (const NamedDecoder& named : DecodersOfThisCpu()) {
    SCOPED_TRACE(named.name);
    const ForcedHexRunDecoder forced(named.decoder);
    for (const std::size_t pairs : {1u, 7u, 8u, 11u, 15u, 16u, 17u, 19u, 20u, 24u, 27u, 32u, 62u}) {
      std::vector<std::uint8_t> text(2 * pairs);
      for (std::size_t i = 0; i < text.size(); ++i) text[i] = "0123456789abcdefABCDEF"[i % 22];
      for (const bool changedFirst : {true, false}) {
        for (std::size_t position = 0; position < text.size(); ++position) {
          for (int value = 0; value < 256; ++value) {
            std::vector<std::uint8_t> changed = text;
            changed[position] = static_cast<std::uint8_t>(value);
            const auto decode = [&](HexRunDecoder decoder) {
              std::vector<std::uint8_t> out(pairs), other(otherText.size() / 2);
              const HexRun run = RunOver(changed, out), valid = RunOver(otherText, other);
              const std::size_t validRuns =
                  decoder(changedFirst ? HexRuns{run, valid} : HexRuns{valid, run});
              return std::pair{validRuns, validRuns == 2 ? out : std::vector<std::uint8_t>{}};
            };
            const auto reference = decode(&DecodeHexRunScalar);
            ASSERT_EQ(decode(named.decoder), reference)
                << pairs << " pairs, position " << position << ", byte " << value
                << (changedFirst ? ", first run" : ", second run");
            ASSERT_EQ(decode(ActiveHexRunDecoder()), reference)
                << pairs << " pairs, position " << position << ", byte " << value
                << (changedFirst ? ", first run" : ", second run");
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
    for (const std::size_t pairs : {1u, 8u, 11u, 16u, 19u, 20u, 62u}) {
      std::vector<std::uint8_t> out(pairs + 2, 0xEE), otherOut(pairs + 2, 0xEE);
      const std::vector<std::uint8_t> text(2 * pairs, '7'), otherText(2 * pairs, '5');
      ASSERT_EQ(named.decoder({HexRun{text.data(), out.data() + 1, pairs},
                               HexRun{otherText.data(), otherOut.data() + 1, pairs}}),
                2u)
          << pairs;
      for (const auto& [run, value] : {std::pair{&out, 0x77}, std::pair{&otherOut, 0x55}}) {
        EXPECT_EQ(run->front(), 0xEE) << pairs;
        EXPECT_EQ(run->back(), 0xEE) << pairs;
        for (std::size_t i = 1; i <= pairs; ++i)
          EXPECT_EQ((*run)[i], value) << pairs << " pairs, " << i;
      }
    }
  }
}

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
    const auto text = TextBytes("00aFfF7e0123456789ABCDEF");
    const auto otherText = TextBytes("5A");
    std::array<std::uint8_t, 12> out{};
    std::array<std::uint8_t, 1> otherOut{};
    ASSERT_EQ(DecodeHexRuns({MakeHexRun(std::span(text), std::span(out)),
                             MakeHexRun(std::span(otherText), std::span(otherOut))}),
              2u);
    EXPECT_EQ(out, (std::array<std::uint8_t, 12>{0x00, 0xAF, 0xFF, 0x7E, 0x01, 0x23, 0x45, 0x67,
                                                 0x89, 0xAB, 0xCD, 0xEF}));
    EXPECT_EQ(otherOut[0], 0x5A);
  }
  EXPECT_EQ(ActiveHexRunDecoder(), chosen);
}

}  // namespace
}  // namespace prnstat
