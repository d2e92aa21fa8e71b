// Version answers.
#include "tables/version.h"

#include <array>
#include <vector>

#include <gtest/gtest.h>

#include "prnstat.h"
#include "support/case_name.h"

namespace prnstat {
namespace {

// Checks WriteOrvVersion by its result code and by every byte of a prefilled buffer. Types 1 and 3
// answer as text, types 2 and 4 as four-byte numbers. The rows try sizes at and just below what an
// answer needs, then unknown types and null buffers.
PRNSTAT_PRINT_ROWS_BY_NAME

struct VersionCase {
  const char* name;
  bool nullBuffer;
  std::int32_t bufferSize;
  std::int32_t versionType;
  std::int32_t result;
  // The bytes expected at the start of the buffer; an empty list means that the call must write
  // nothing.
  std::vector<std::uint8_t> written;
};

class GetOrvVersionTest : public ::testing::TestWithParam<VersionCase> {};

TEST_P(GetOrvVersionTest, WritesExactlyTheAnswer) {
  const VersionCase& c = GetParam();
  // 100 bytes matches the largest bufferSize in the rows, so a call never gets a size beyond the
  // real array.
  std::array<std::uint8_t, 100> buffer;
  buffer.fill(0xEE);
  EXPECT_EQ(WriteOrvVersion(c.nullBuffer ? nullptr : buffer.data(), c.bufferSize, c.versionType),
            c.result);
  // For Text300, bytes 0 to 4 must equal kText300 and bytes 5 to 99 must still be 0xEE. No
  // expected answer contains 0xEE, so a missing byte shows up as well as an extra one.
  for (std::size_t i = 0; i < buffer.size(); ++i) {
    const std::uint8_t expected = i < c.written.size() ? c.written[i] : 0xEE;
    ASSERT_EQ(buffer[i], expected) << "byte " << i;
  }
}

// The terminator is part of the answer: four characters need five bytes, which is why size 4 is
// refused for the text types.
const std::vector<std::uint8_t> kText300 = {'3', '.', '0', '0', 0};
const std::vector<std::uint8_t> kText100 = {'1', '.', '0', '0', 0};
// Numbers are compared byte by byte, which fixes their order in memory: the 3 must stand at index
// 2.
const std::vector<std::uint8_t> kNumber300 = {0x00, 0x00, 0x03, 0x00};
const std::vector<std::uint8_t> kNumber100 = {0x00, 0x00, 0x01, 0x00};

// Where two faults meet, the row fixes which is reported: type 5 with size 0 gives ERR_BAD_PARAM,
// and so does a null buffer with size 0, so the size is judged last.
INSTANTIATE_TEST_SUITE_P(
    Cases, GetOrvVersionTest,
    ::testing::Values(VersionCase{"Text300", false, 5, 1, RESULT_OK, kText300},
                      VersionCase{"Text300TooSmall", false, 4, 1, ERR_BUFFER_TOO_SMALL, {}},
                      VersionCase{"Number300", false, 4, 2, RESULT_OK, kNumber300},
                      VersionCase{"Number300OneToSpare", false, 5, 2, RESULT_OK, kNumber300},
                      VersionCase{"Text100LargeBuffer", false, 100, 3, RESULT_OK, kText100},
                      VersionCase{"Text100", false, 5, 3, RESULT_OK, kText100},
                      VersionCase{"Text100TooSmall", false, 4, 3, ERR_BUFFER_TOO_SMALL, {}},
                      VersionCase{"Number100", false, 4, 4, RESULT_OK, kNumber100},
                      VersionCase{"Number100TooSmall", false, 3, 4, ERR_BUFFER_TOO_SMALL, {}},
                      VersionCase{"NumberSize3", false, 3, 2, ERR_BUFFER_TOO_SMALL, {}},
                      VersionCase{"NumberSize0", false, 0, 2, ERR_BUFFER_TOO_SMALL, {}},
                      VersionCase{"NumberSizeNegative", false, -1, 2, ERR_BUFFER_TOO_SMALL, {}},
                      VersionCase{"Type0", false, 100, 0, ERR_BAD_PARAM, {}},
                      VersionCase{"Type5", false, 100, 5, ERR_BAD_PARAM, {}},
                      VersionCase{"TypeMinus1", false, 100, -1, ERR_BAD_PARAM, {}},
                      VersionCase{"TypeBeforeSize", false, 0, 5, ERR_BAD_PARAM, {}},
                      VersionCase{"NullValidType", true, 100, 1, ERR_BAD_PARAM, {}},
                      VersionCase{"NullNumber300", true, 4, 2, ERR_BAD_PARAM, {}},
                      VersionCase{"NullNumber100BeforeSize", true, 0, 4, ERR_BAD_PARAM, {}},
                      VersionCase{"NullBeforeType", true, 100, 7, ERR_BAD_PARAM, {}}),
    test::CaseName());

}  // namespace
}  // namespace prnstat
