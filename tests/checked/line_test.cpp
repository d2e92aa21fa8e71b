// The checked module's lines as they are built (checked_line.h), read where
// the Linux build sends them: standard error.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "checked/checked_line.h"
#include "support/case_name.h"

namespace prnstat::checked {
namespace {

PRNSTAT_PRINT_ROWS_BY_NAME

std::string Sent(const std::function<void(Line&)>& build) {
  ::testing::internal::CaptureStderr();
  Line line(LineKind::kNullArgument, "Call");
  build(line);
  line.Send();
  return ::testing::internal::GetCapturedStderr();
}

struct LineCase {
  const char* name;
  std::function<void(Line&)> build;
  std::string text;  // after "prnstat: [null-argument] Call: ", before the newline
};

const LineCase kLineCases[] = {
    {"OneRecord", [](Line& l) { l.Count(1, "record", "records"); }, "1 record"},
    {"NoRecords", [](Line& l) { l.Count(0, "record", "records"); }, "0 records"},
    {"FiveRecords", [](Line& l) { l.Count(5, "record", "records"); }, "5 records"},
    {"LargestNumber", [](Line& l) { l.Number(UINT64_MAX); }, "18446744073709551615"},
    {"ByteInTwoDigits", [](Line& l) { l.Hex(0x7); }, "0x07"},
    {"AddressInEightDigits", [](Line& l) { l.Hex(0x1234, 8); }, "0x00001234"},
    {"WideValueInAllItsDigits", [](Line& l) { l.Hex(0x123456789, 8); }, "0x123456789"},
    {"PrintableByteQuoted", [](Line& l) { l.Byte('G'); }, "'G'"},
    {"QuoteByteInHex", [](Line& l) { l.Byte('\''); }, "0x27"},
    {"ControlByteInHex", [](Line& l) { l.Byte(0x1F); }, "0x1F"},
    {"RecordWithItsNumber", [](Line& l) { l.Record(17, nullptr); }, "#17 0x00000000"},
    {"BlockWithoutANumber", [](Line& l) { l.Record(0, nullptr); }, "0x00000000"},
};

class LineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(LineTest, WritesItsPartsAsAPersonReadsThem) {
  const LineCase& test = GetParam();
  EXPECT_EQ(Sent(test.build), "prnstat: [null-argument] Call: " + test.text + "\n");
}

INSTANTIATE_TEST_SUITE_P(Parts, LineTest, ::testing::ValuesIn(kLineCases), test::CaseName{});

// A text longer than a line holds: the line is cut at 510 characters, and
// still ends with its newline.
TEST(LineTest, CutsALongTextAndKeepsItsNewline) {
  const std::string sent = Sent([](Line& l) { l.Text(std::string(600, 'x')); });
  ASSERT_EQ(sent.size(), 511u);
  EXPECT_EQ(sent.back(), '\n');
  EXPECT_EQ(sent.rfind("prnstat: [null-argument] Call: xxx", 0), 0u);
  EXPECT_EQ(sent.find_first_not_of('x', sent.find(": x") + 2), 510u);
}

}  // namespace
}  // namespace prnstat::checked
