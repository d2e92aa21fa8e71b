// ID values and ID strings.
#include "tables/id_tables.h"

#include <array>
#include <cstring>

#include <gtest/gtest.h>

#include "prnstat.h"
#include "support/case_name.h"

namespace prnstat {
namespace {

// Rows of inputs drive LookUpIdValue and CopyIdString, and both the result code and the output
// memory are compared. The parameterized tests fill the output with a marker before the call, so a
// refused call must be seen to leave it alone. A null value pointer has its own test, because the
// parameterized one passes the address of a local.
PRNSTAT_PRINT_ROWS_BY_NAME

struct IDValueCase {
  const char* name;
  std::int32_t id;
  std::int32_t result;
  std::int32_t value;  // expected; 777 means left as it was
};

class GetIDValueTest : public ::testing::TestWithParam<IDValueCase> {};

TEST_P(GetIDValueTest, Answers) {
  const IDValueCase& c = GetParam();
  // No successful row expects 777 (they expect 6010, 0 or 1), so a refused call that still stored
  // something, even zero, fails the second check.
  std::int32_t value = 777;
  EXPECT_EQ(LookUpIdValue(c.id, &value), c.result);
  EXPECT_EQ(value, c.value);
}

// Id 0 succeeds with 0, while ids 2 and 24, next to listed ones, are refused. 0x10001 has 1 in its
// low 16 bits: a lookup that cut the id to 16 bits would answer 6010 here.
INSTANTIATE_TEST_SUITE_P(Ids, GetIDValueTest,
                         ::testing::Values(IDValueCase{"Id1", 1, RESULT_OK, 6010},
                                           IDValueCase{"Id21", 21, RESULT_OK, 0},
                                           IDValueCase{"Id22", 22, RESULT_OK, 1},
                                           IDValueCase{"Id23", 23, RESULT_OK, 0},
                                           IDValueCase{"EndRowAnswersZero", 0, RESULT_OK, 0},
                                           IDValueCase{"Id2", 2, ERR_BAD_PARAM, 777},
                                           IDValueCase{"Id24", 24, ERR_BAD_PARAM, 777},
                                           IDValueCase{"Minus1", -1, ERR_BAD_PARAM, 777},
                                           IDValueCase{"HighBits", 0x10001, ERR_BAD_PARAM, 777}),
                         test::CaseName());

// Ids 1 and 0 both succeed with a real pointer, so here the refusal can come from the null pointer
// alone.
TEST(GetIDValueTest, NullValue) {
  EXPECT_EQ(LookUpIdValue(1, nullptr), ERR_BAD_PARAM);
  EXPECT_EQ(LookUpIdValue(0, nullptr), ERR_BAD_PARAM);
}

struct IDStringCase {
  const char* name;
  std::int32_t id;
  bool nullBuffer;
  std::int32_t bufferSize;
  std::int32_t result;
};

class GetIDStringTest : public ::testing::TestWithParam<IDStringCase> {};

TEST_P(GetIDStringTest, AnswersAndWritesOnlyOnSuccess) {
  const IDStringCase& c = GetParam();
  std::array<char, 256> buffer;
  buffer.fill('#');
  EXPECT_EQ(CopyIdString(c.id, c.nullBuffer ? nullptr : buffer.data(), c.bufferSize), c.result);
  // A successful result is the text length without its terminator, so result 0 means one byte
  // written. A negative result means none, and the check below then covers the whole buffer.
  const std::size_t written = c.result >= 0 ? static_cast<std::size_t>(c.result) + 1 : 0;
  if (written > 0) {
    EXPECT_EQ(buffer[written - 1], '\0');
  }
  // This runs to the end of the array, not to bufferSize, so a write past the stated size is
  // caught too.
  for (std::size_t i = written; i < buffer.size(); ++i) ASSERT_EQ(buffer[i], '#') << i;
}

// Some rows break two rules at once to fix the order of the checks: a null buffer is reported
// before unknown id 1, and unknown id 1 before size 0. Size 1 is just enough for an empty text.
INSTANTIATE_TEST_SUITE_P(
    Cases, GetIDStringTest,
    ::testing::Values(IDStringCase{"EmptyTextForZero", 0, false, 1, 0},
                      IDStringCase{"LargeBuffer", 0, false, 256, 0},
                      IDStringCase{"SizeZero", 0, false, 0, ERR_BUFFER_TOO_SMALL},
                      IDStringCase{"SizeNegative", 0, false, -1, ERR_BUFFER_TOO_SMALL},
                      IDStringCase{"SizeMostNegative", 0, false, INT32_MIN, ERR_BUFFER_TOO_SMALL},
                      IDStringCase{"UnknownId", 1, false, 256, ERR_BAD_PARAM},
                      IDStringCase{"UnknownIdBeforeSize", 1, false, 0, ERR_BAD_PARAM},
                      IDStringCase{"NullBeforeId", 1, true, 256, ERR_NULL_BUFFER},
                      IDStringCase{"NullKnownId", 0, true, 256, ERR_NULL_BUFFER}),
    test::CaseName());

}  // namespace
}  // namespace prnstat
