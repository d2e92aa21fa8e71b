// The name text: the reply's fixed-width text without its trailing blanks
// and NULs, terminated, in a zero-filled name area; by each copy this CPU
// runs.
#include "record/name_text.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/case_name.h"

using namespace std::string_literals;

namespace prnstat {
namespace {

PRNSTAT_PRINT_ROWS_BY_NAME

using NameArea = std::array<char, kNameTextSize>;
using NameSource = std::array<std::uint8_t, kNameTextLength>;

struct NamedCopy {
  std::string name;
  void (*copy)(NameArea&, const NameSource&);
};

std::vector<NamedCopy> Copies() {
  std::vector<NamedCopy> copies{
      {"Plain", [](NameArea& to, const NameSource& from) { CopyNameTextPlain(to, from); }},
      {"Chosen", [](NameArea& to, const NameSource& from) { CopyNameText(to, from); }}};
#if defined(PRNSTAT_HAS_SSE2_NAME_TEXT)
  if (CpuHasSse2()) {
    copies.push_back({"Sse2", [](NameArea& to, const NameSource& from) {
                        CopyNameTextSse2(to.data(), from.data());
                      }});
  }
#endif
  return copies;
}

// The area as it must be: the first `length` bytes of `source`, then NULs.
NameArea Expected(const NameSource& source, std::size_t length) {
  NameArea area{};
  std::copy_n(source.begin(), length, area.begin());
  return area;
}

std::string Shown(const NameArea& area) {
  std::string shown;
  for (const char c : area) shown += c == '\0' ? std::string("\\0") : std::string(1, c);
  return shown;
}

struct NameCase {
  const char* name;
  std::string source;  // padded with NULs to 64
  std::string expected;
};

class CopyNameTextTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(CopyNameTextTest, DropsTrailingBlanksAndNuls) {
  const NameCase& c = GetParam();
  NameSource source{};
  std::copy(c.source.begin(), c.source.end(), source.begin());
  NameArea expected{};
  std::copy(c.expected.begin(), c.expected.end(), expected.begin());
  for (const NamedCopy& copy : Copies()) {
    NameArea area{};
    copy.copy(area, source);
    EXPECT_EQ(Shown(area), Shown(expected)) << copy.name;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Names, CopyNameTextTest,
    ::testing::Values(NameCase{"AllBlanks", std::string(64, ' '), ""},
                      NameCase{"AllNuls", std::string(64, '\0'), ""},
                      NameCase{"TextThenBlanks", "ABC" + std::string(61, ' '), "ABC"},
                      NameCase{"TextThenMixedPadding", "Printer 1 \0 \0\0  "s, "Printer 1"},
                      NameCase{"InnerNulKept", "AB\0CD  "s, "AB\0CD"s},
                      NameCase{"InnerBlanksKept", "A" + std::string(40, ' ') + "B",
                               "A" + std::string(40, ' ') + "B"},
                      NameCase{"LeadingBlanksKept", "  X", "  X"},
                      NameCase{"FullWidth", std::string(64, 'n'), std::string(64, 'n')}),
    test::CaseName());

// The plain rule: the text's length without its trailing blanks and NULs.
std::size_t LengthWithoutPadding(std::span<const std::uint8_t> text) {
  std::size_t length = text.size();
  while (length > 0 && (text[length - 1] == ' ' || text[length - 1] == '\0')) --length;
  return length;
}

// Each copy against the plain rule: every value of the last byte before
// the padding, at every position (so at each end of every word and chunk),
// after text that is never padding and before padding of both kinds. A byte
// such as 0x01 or '!' (0x21) differs from padding in its lowest bit only.
TEST(CopyNameTextSearchTest, AgreesWithThePlainRuleForEveryLastByteAtEveryPosition) {
  for (const NamedCopy& copy : Copies()) {
    for (std::size_t position = 0; position < kNameTextLength; ++position) {
      for (int value = 0; value < 256; ++value) {
        NameSource source{};
        for (std::size_t i = 0; i < position; ++i)
          source[i] = static_cast<std::uint8_t>('a' + i % 26);
        source[position] = static_cast<std::uint8_t>(value);
        for (std::size_t i = position + 1; i < source.size(); ++i) source[i] = i % 2 ? ' ' : '\0';
        NameArea area{};
        copy.copy(area, source);
        ASSERT_EQ(Shown(area), Shown(Expected(source, LengthWithoutPadding(source))))
            << copy.name << ", position " << position << ", byte " << value;
      }
    }
  }
}

}  // namespace
}  // namespace prnstat
