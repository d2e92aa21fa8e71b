// The dependency tables and their directory, checked byte for byte against
// images built here from the model's rows, and against their regularities.
#include "tables/depend_tables.h"

#include <cstring>
#include <map>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "support/case_name.h"

namespace prnstat {
namespace {

PRNSTAT_PRINT_ROWS_BY_NAME

using Words = std::vector<std::int64_t>;  // one row, field by field

// Lays the rows out as the tables lie in memory: four bytes for each field, lowest first, with no
// padding between fields or rows. 1000 is 0x3E8 and gives E8 03 00 00.
std::vector<std::uint8_t> Image(const std::vector<Words>& rows) {
  std::vector<std::uint8_t> bytes;
  for (const Words& row : rows) {
    for (const std::int64_t field : row) {
      // The conversion is modulo 2^32, so -1 becomes FF FF FF FF, and signed and unsigned fields
      // can share one row type.
      const auto value = static_cast<std::uint32_t>(field);
      for (int shift = 0; shift < 32; shift += 8) {
        bytes.push_back(static_cast<std::uint8_t>(value >> shift));
      }
    }
  }
  return bytes;
}

// Table 4 as the model lists it: keyType lowCode highCode entryFlags firstId
// auxIndex categoryId firstExtraId secondExtraId extraFlags classNumber markFlags.
const std::vector<Words> kTable4Columns = {
    {1, 1000, -1, 0, 3060, -1, 5000, 6000, 0, 0, 1, 0},
    {1, 1002, -1, 0, 3061, -1, 5000, 6000, 0, 0, 999, 0},
    {1, 1004, -1, 0, 3062, -1, 5000, 6000, 0, 0, 1, 0},
    {1, 1006, -1, 0, 3063, -1, 5000, 6000, 0, 0, 1, 0},
    {1, 1007, -1, 0, 3064, -1, 5000, 6000, 0, 0, 1, 0},
    {1, 1009, -1, 0, 3065, -1, 5000, 6000, 0, 0, 999, 0},
    {1, 1012, -1, 0, 3066, -1, 5000, 6000, 0, 0, 1, 0},
    {1, 1014, -1, 0, 3067, -1, 5000, 6000, 0, 0, 1, 0},
    {1, 1016, -1, 0, 3068, -1, 5000, 6000, 0, 0, 1, 0},
    {1, 1019, -1, 0, 3069, -1, 5000, 6000, 0, 0, 1, 0},
    {1, 2002, -1, 4, 3070, -1, 5002, 6006, 0, 1, 4, 0},
    {1, 2003, -1, 4, 3071, -1, 5002, 6006, 0, 1, 4, 0},
    {1, 2004, -1, 4, 3072, -1, 5002, 6006, 0, 1, 4, 0},
    {1, 2005, -1, 4, 3073, -1, 5002, 6006, 0, 1, 4, 0},
    {1, 2013, -1, 4, 3076, -1, 5002, 6006, 0, 1, 4, 0},
    {1, 2567, -1, 4, 3079, -1, 5002, 6006, 0, 1, 4, 0},
    {1, 2568, -1, 4, 3080, -1, 5002, 6006, 0, 1, 4, 0},
    {1, 3000, -1, 130, 3081, -1, 5001, 6006, 0, 1, 12, 0x10000000},
    {1, 3000, -1, 194, 3082, -1, 5001, 6006, 0, 1, 12, 0x10000000},
    {1, 3001, -1, 2, 3083, -1, 5001, 6006, 0, 1, 12, 0x10000000},
    {1, 3002, -1, 2, 3084, -1, 5001, 6006, 0, 1, 12, 0x10000000},
    {1, 3003, -1, 2, 3085, -1, 5001, 6006, 0, 1, 12, 0x10000000},
    {1, 3004, -1, 2, 3086, -1, 5001, 6006, 0, 1, 12, 0x10000000},
    {1, 4002, -1, 2, 3087, -1, 5001, 6001, 6012, 1, 12, 0},
    {1, 4008, -1, 2, 3088, 6, 5001, 6005, 6010, 1, 12, 0},
    {1, 4009, -1, 2, 3089, 7, 5001, 6005, 6011, 1, 12, 0},
    {1, 4010, -1, 2, 3090, -1, 5001, 6004, 0, 1, 12, 0},
    {1, 4014, -1, 2, 3091, -1, 5001, 6006, 0, 1, 12, 0},
    {1, 4016, -1, 2, 3092, 9, 5001, 6006, 0, 1, 12, 0},
    {1, 4017, -1, 2, 3093, 8, 5001, 6005, 6010, 1, 12, 0},
    {1, 4022, -1, 2, 3094, 2, 5001, 6006, 0, 0x100001, 12, 0},
    {1, 4023, -1, 2, 3095, 3, 5001, 6006, 0, 0x2000001, 12, 0},
    {1, 4028, -1, 2, 3096, 2, 5001, 6006, 0, 1, 12, 0},
    {1, 4029, -1, 2, 3097, 3, 5001, 6006, 0, 1, 12, 0},
    {1, 4037, -1, 2, 3098, -1, 5001, 6001, 6010, 1, 12, 0},
    {1, 4224, -1, 2, 3101, 4, 5001, 6006, 0, 1, 12, 0},
    {1, 4226, -1, 2, 3102, -1, 5001, 6006, 0, 1, 12, 0x10000000},
    {1, 4228, -1, 2, 3103, -1, 5001, 6006, 0, 1, 12, 0},
    {1, 6000, 6999, 2, 3104, -1, 5001, 6006, 0, 1, 12, 1},
    {1, 4, -1, 2, 3105, -1, 5001, 6006, 0, 1, 12, 0},
    {1, 3, -1, 2, 3106, -1, 5002, 6006, 0, 1, 12, 0},
    {1, 1, -1, 0, 3107, -1, 5000, 6000, 0, 0, 1, 0},
    {1, 2, -1, 2, 3108, -1, 5002, 6006, 0, 1, 12, 0},
    {1, 0, -1, 2, 3109, -1, 5001, 6006, 0, 1, 12, 0},
    {0, 20, -1, 2, 3110, -1, 5001, 6002, 0, 1, 11, 0},
    {0, 30, -1, 2, 3111, -1, 5001, 6002, 0, 1, 14, 0},
    {0, 40, -1, 2, 3112, -1, 5001, 6006, 0, 1, 12, 0},
    {0, 10, -1, 0, 3113, -1, 5000, 6000, 0, 0, 1, 0},
    {0, 0, 0, 0, 3110, -1, 5001, 6002, 0, 1, 11, 0},
};

// A full 17-field row from those columns: groupSize 0, secondId firstId + 60,
// subIndex -1, reserved fields 0.
Words Table4Row(const Words& c) {
  // The columns {1, 2002, -1, 4, 3070, -1, 5002, 6006, 0, 1, 4, 0} become {1, 2002, -1, 0, 4,
  // 3070, 3130, -1, -1, 5002, 6006, 0, 1, 0, 4, 0, 0}.
  return {c[0], c[1], c[2], 0,    c[3], c[4],  c[4] + 60, -1, c[5],
          c[6], c[7], c[8], c[9], 0,    c[10], c[11],     0};
}

// Table 5 groups as the model lists them, with their sub-indexes and indexes.
struct Group {
  std::int64_t lowCode, highCode, groupSize, entryFlags, firstId, categoryId, firstExtraId,
      extraFlags, classNumber;
  // Parallel lists, one pair for each row of the group. Both must have groupSize elements:
  // ExpectedTable5 runs over subIndexes and reads auxIndexes at the same place.
  std::vector<std::int64_t> subIndexes, auxIndexes;
};
// Group order is row order. The groups give 7 + 7 + 4 + 7 + 4 + 4 = 33 rows, the number tests
// below use as a fixed bound.
const std::vector<Group> kTable5Groups = {
    {2010,
     -1,
     7,
     0x05,
     3074,
     5002,
     6006,
     0x00000001,
     9,
     {0, 1, 4, 6, 7, 8, 9},
     {2, 3, 4, 5, 5, 5, 5}},
    {2011,
     -1,
     7,
     0x05,
     3075,
     5002,
     6006,
     0x00000001,
     9,
     {0, 1, 4, 6, 7, 8, 9},
     {2, 3, 4, 5, 5, 5, 5}},
    {2017, 2031, 4, 0x05, 3077, 5002, 6003, 0x00000001, 7, {0, 1, 2, 3}, {5, 5, 5, 5}},
    {2563,
     -1,
     7,
     0x05,
     3078,
     5002,
     6006,
     0x00000001,
     9,
     {0, 1, 4, 6, 7, 8, 9},
     {2, 3, 4, 5, 5, 5, 5}},
    {4049, 4063, 4, 0x03, 3099, 5001, 6003, 0x000F0001, 12, {0, 1, 2, 3}, {1, 1, 1, 1}},
    {4065, 4079, 4, 0x03, 3100, 5001, 6003, 0x00000001, 12, {0, 1, 2, 3}, {1, 1, 1, 1}},
};

// This row is table 6 by itself and the last row of table 5. The last line of kTable4Columns must
// expand to the same 17 values.
const Words kKeylessEntry = {0, 0, 0, 0, 0, 3110, 3170, -1, -1, 5001, 6002, 0, 1, 0, 11, 0, 0};

std::vector<Words> ExpectedTable4() {
  std::vector<Words> rows;
  for (const Words& columns : kTable4Columns) rows.push_back(Table4Row(columns));
  return rows;
}

std::vector<Words> ExpectedTable5() {
  std::vector<Words> rows;
  for (const Group& g : kTable5Groups) {
    for (std::size_t i = 0; i < g.subIndexes.size(); ++i) {
      // The rows of a group differ only in sub-index and aux index. The first row for 2010 is {1,
      // 2010, -1, 7, 5, 3074, 3134, 0, 2, 5002, 6006, 0, 1, 0, 9, 0, 0}.
      rows.push_back({1, g.lowCode, g.highCode, g.groupSize, g.entryFlags, g.firstId,
                      g.firstId + 60, g.subIndexes[i], g.auxIndexes[i], g.categoryId,
                      g.firstExtraId, 0, g.extraFlags, 0, g.classNumber, 0, 0});
    }
  }
  rows.push_back(kKeylessEntry);
  return rows;
}

// Columns are lowCode, subIndex, firstId, secondId and a last field that is 0 throughout. Rows 0
// to 32 go in step with the group rows of table 5, and the ids count up from 3010 across both id
// columns. A row of zeros ends the table.
const std::vector<Words> kTable3 = {
    {2010, 0, 3010, 0, 0},    {2010, 1, 3011, 0, 0},    {2010, 4, 3012, 0, 0},
    {2010, 6, 3013, 3014, 0}, {2010, 7, 3015, 3016, 0}, {2010, 8, 3017, 3018, 0},
    {2010, 9, 3019, 3020, 0}, {2011, 0, 3021, 0, 0},    {2011, 1, 3022, 0, 0},
    {2011, 4, 3023, 0, 0},    {2011, 6, 3024, 3025, 0}, {2011, 7, 3026, 3027, 0},
    {2011, 8, 3028, 3029, 0}, {2011, 9, 3030, 3031, 0}, {2017, 0, 3032, 3033, 0},
    {2017, 1, 3034, 3035, 0}, {2017, 2, 3036, 3037, 0}, {2017, 3, 3038, 3039, 0},
    {2563, 0, 3040, 0, 0},    {2563, 1, 3041, 0, 0},    {2563, 4, 3042, 0, 0},
    {2563, 6, 3043, 3044, 0}, {2563, 7, 3045, 3046, 0}, {2563, 8, 3047, 3048, 0},
    {2563, 9, 3049, 3050, 0}, {4049, 0, 3051, 0, 0},    {4049, 1, 3052, 0, 0},
    {4049, 2, 3053, 0, 0},    {4049, 3, 3054, 0, 0},    {4065, 0, 3055, 0, 0},
    {4065, 1, 3056, 0, 0},    {4065, 2, 3057, 0, 0},    {4065, 3, 3058, 0, 0},
    {0, 0, 0, 0, 0},
};

// rowCount is written out beside the rows, so that a row lost from the lists above is noticed and
// not just left out of the comparison.
struct TableCase {
  const char* name;
  std::int32_t id;
  std::uint32_t rowSize, rowCount;
  std::vector<Words> rows;
};

// Each table under the header's id for it, with the row type the header names
// for it (the layout checks hold those types to 12, 8, 20, 68, 4 and 8 bytes).
std::vector<TableCase> AllTables() {
  // Pins the ends of the id range: the first table has id 1, and the id of the last equals the
  // number of tables.
  static_assert(PRNSTAT_TABLE_CLASSES == 1 && PRNSTAT_TABLE_ZERO_ROW == PRNSTAT_TABLE_COUNT);
  return {
      {"Table1",
       PRNSTAT_TABLE_CLASSES,
       sizeof(ClassEntry),
       7,
       {{-1, 12, 0x00010001},
        {3000, 11, 0x00010001},
        {3001, 14, 0x00000001},
        {3002, 4, 0x00010002},
        {3003, 7, 0x00010002},
        {3004, 9, 0x00010002},
        {0, 0, 0}}},
      {"Table2",
       PRNSTAT_TABLE_TAGGED_CODES,
       sizeof(TaggedCodeEntry),
       4,
       {{1, 0x20000001}, {1, 0x10000003}, {1, 0x10000006}, {0, 0}}},
      {"Table3", PRNSTAT_TABLE_SUB_INDEX_IDS, sizeof(SubIndexIdEntry), 34, kTable3},
      {"Table4", PRNSTAT_TABLE_STATUS_CODES, sizeof(StatusEntry), 49, ExpectedTable4()},
      {"Table5", PRNSTAT_TABLE_STATUS_SUB_INDEXES, sizeof(StatusEntry), 34, ExpectedTable5()},
      {"Table6", PRNSTAT_TABLE_KEYLESS_ENTRY, sizeof(StatusEntry), 1, {kKeylessEntry}},
      {"Table7",
       PRNSTAT_TABLE_MORE_TAGGED_CODES,
       sizeof(TaggedCodeEntry),
       3,
       {{1, 0x10000006}, {1, 0x20000001}, {0, 0}}},
      {"Table8", PRNSTAT_TABLE_NUMBER, sizeof(NumberEntry), 1, {{4}}},
      {"Table9", PRNSTAT_TABLE_ZERO_ROW, sizeof(ZeroEntry), 1, {{0, 0}}},
  };
}

class DependTableTest : public ::testing::TestWithParam<TableCase> {};

// Asks for one descriptor with a buffer of exactly 20 bytes, the smallest size accepted for it.
// needed and reserved start with marker values, because a successful call must leave both
// unwritten.
TEST_P(DependTableTest, DescriptorAndRowsMatchTheModel) {
  const TableCase& c = GetParam();
  DependTableInfo info{};
  info.reserved = 0xCAFEF00D;
  std::int32_t needed = 0x5A5A5A5A;
  ASSERT_EQ(prnstat::DescribeDependTables(c.id, &info, 20, &needed), 1);
  EXPECT_EQ(needed, 0x5A5A5A5A);
  EXPECT_EQ(info.tableId, c.id);
  EXPECT_EQ(info.rowSize, c.rowSize);
  EXPECT_EQ(info.rowCount, c.rowCount);
  EXPECT_EQ(info.reserved, 0xCAFEF00Du);
  ASSERT_EQ(c.rows.size(), c.rowCount);

  // The extent gives the address as a full pointer. Four bytes of info.rows are read, so the
  // comparison is made on the low 32 bits of that pointer.
  const DependTableExtent extent = DependTableExtentOf(c.id);
  std::uint32_t rowsField = 0;
  std::memcpy(&rowsField, &info.rows, sizeof rowsField);
  EXPECT_EQ(rowsField, static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(extent.rows)));

  const std::vector<std::uint8_t> expected = Image(c.rows);
  // Checked before the loop, which takes its end from the image. For Table1 the size is 12 * 7 =
  // 84 bytes.
  ASSERT_EQ(expected.size(), std::size_t{c.rowSize} * c.rowCount);
  const auto* actual = static_cast<const std::uint8_t*>(extent.rows);
  for (std::size_t i = 0; i < expected.size(); ++i) {
    ASSERT_EQ(actual[i], expected[i]) << "row " << i / c.rowSize << ", byte " << i % c.rowSize;
  }
}

INSTANTIATE_TEST_SUITE_P(Tables, DependTableTest, ::testing::ValuesIn(AllTables()),
                         test::CaseName());

TEST(DependTableInfoTest, AllNineInOrderAtTheirAddresses) {
  // One descriptor more than the call is told of: 180 bytes are nine of 20. The tenth must keep
  // its 0xAB filling.
  DependTableInfo infos[10];
  std::memset(infos, 0xAB, sizeof infos);
  ASSERT_EQ(prnstat::DescribeDependTables(-1, infos, 180, nullptr), 9);
  for (std::int32_t id = 1; id <= 9; ++id) {
    const DependTableInfo& info = infos[id - 1];
    const DependTableExtent extent = DependTableExtentOf(id);
    EXPECT_EQ(info.tableId, id);
    EXPECT_EQ(info.rowSize, extent.rowSize);
    EXPECT_EQ(info.rowCount, extent.rowCount);
    EXPECT_EQ(info.reserved, 0xABABABABu);
  }
  EXPECT_EQ(infos[9].tableId, static_cast<std::int32_t>(0xABABABAB)) << "wrote past nine";
}

// Id 0 is accepted and fills one descriptor with tableId, rowSize and rowCount zero. The rows and
// reserved fields are left unwritten, so their 0xAB bytes must still be there; a caller can't
// expect a null rows field here.
TEST(DependTableInfoTest, TableZeroIsAnEmptyDescriptor) {
  DependTableInfo info;
  std::memset(&info, 0xAB, sizeof info);
  ASSERT_EQ(prnstat::DescribeDependTables(0, &info, 20, nullptr), 1);
  EXPECT_EQ(info.tableId, 0);
  EXPECT_EQ(info.rowSize, 0u);
  EXPECT_EQ(info.rowCount, 0u);
  EXPECT_EQ(info.reserved, 0xABABABABu);
  std::uint32_t rowsField = 0;
  std::memcpy(&rowsField, &info.rows, sizeof rowsField);
  EXPECT_EQ(rowsField, 0xABABABABu);
}

struct FailureCase {
  const char* name;
  std::int32_t tableId;
  bool nullInfos;
  std::int32_t bufferSize;
  std::int32_t result;
  std::int32_t needed;  // expected at neededSize; 0x5A5A5A5A when untouched
};

class DependTableFailureTest : public ::testing::TestWithParam<FailureCase> {};

// Each byte of the array is checked after the call, so a partly written result is caught as well.
// With nullInfos the array is not handed over, and only the result and needed tell anything.
TEST_P(DependTableFailureTest, FailsWithoutTouchingTheArray) {
  const FailureCase& c = GetParam();
  DependTableInfo infos[9];
  std::memset(infos, 0xAB, sizeof infos);
  std::int32_t needed = 0x5A5A5A5A;
  EXPECT_EQ(prnstat::DescribeDependTables(c.tableId, c.nullInfos ? nullptr : infos, c.bufferSize,
                                          &needed),
            c.result);
  EXPECT_EQ(needed, c.needed);
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(infos);
  for (std::size_t i = 0; i < sizeof infos; ++i) ASSERT_EQ(bytes[i], 0xAB) << i;
}

// Must equal the value that FailsWithoutTouchingTheArray gives needed before the call.
constexpr std::int32_t kUntouched = 0x5A5A5A5A;

// 179 is one byte short of nine descriptors and 19 one short of a single one. Negative sizes must
// count as too small, not as huge unsigned ones. A bad id or a null array gives ERR_BAD_PARAM and
// no needed size even where the size is too small as well, so those checks win over the size
// check.
INSTANTIATE_TEST_SUITE_P(
    Cases, DependTableFailureTest,
    ::testing::Values(FailureCase{"AllTooSmall", -1, false, 179, ERR_BUFFER_TOO_SMALL, 180},
                      FailureCase{"OneTooSmall", 4, false, 19, ERR_BUFFER_TOO_SMALL, 20},
                      FailureCase{"ZeroTooSmall", 0, false, 19, ERR_BUFFER_TOO_SMALL, 20},
                      FailureCase{"NegativeSize", 9, false, -1, ERR_BUFFER_TOO_SMALL, 20},
                      FailureCase{"MostNegativeSize", -1, false, INT32_MIN, ERR_BUFFER_TOO_SMALL,
                                  180},
                      FailureCase{"IdBelow", -2, false, 180, ERR_BAD_PARAM, kUntouched},
                      FailureCase{"IdAbove", 10, false, 180, ERR_BAD_PARAM, kUntouched},
                      FailureCase{"IdFarAbove", INT32_MAX, false, 180, ERR_BAD_PARAM, kUntouched},
                      FailureCase{"IdBeforeNull", 10, true, 0, ERR_BAD_PARAM, kUntouched},
                      FailureCase{"NullBeforeSize", 1, true, 0, ERR_BAD_PARAM, kUntouched}),
    test::CaseName());

// The buffer has room for one descriptor of the nine, and still none may be written. A null
// pointer for the needed size must not change the error returned.
TEST(DependTableInfoTest, TooSmallWithoutNeededSizeWritesNothing) {
  DependTableInfo info;
  std::memset(&info, 0xAB, sizeof info);
  EXPECT_EQ(prnstat::DescribeDependTables(-1, &info, 20, nullptr), ERR_BUFFER_TOO_SMALL);
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(&info);
  for (std::size_t i = 0; i < sizeof info; ++i) EXPECT_EQ(bytes[i], 0xAB);
}

TEST(DependTableInfoTest, SameAddressesOnEveryCall) {
  // Both arrays start zeroed because the call does not write reserved; with differing leftovers
  // there, memcmp would fail.
  DependTableInfo first[9] = {}, second[9] = {};
  ASSERT_EQ(prnstat::DescribeDependTables(-1, first, 180, nullptr), 9);
  ASSERT_EQ(prnstat::DescribeDependTables(-1, second, 180, nullptr), 9);
  EXPECT_EQ(0, std::memcmp(first, second, sizeof first));
}

TEST(ExecDependProcTest, AlwaysRefuses) {
  EXPECT_EQ(RefuseDependProc(), ERR_BAD_PARAM);
}

// Regularities of the status entry tables, checked on the tables themselves.
std::vector<const StatusEntry*> AllEntries() {
  // Pointers into the tables themselves, in table order: 49 + 34 + 1 = 84 entries. The keyless
  // entry comes three times, once from each table.
  std::vector<const StatusEntry*> entries;
  for (const auto& e : dependTable4) entries.push_back(&e);
  for (const auto& e : dependTable5) entries.push_back(&e);
  for (const auto& e : dependTable6) entries.push_back(&e);
  return entries;
}

// It takes both fields to tell: code 0 is a real row with keyType 1, while codes 10, 20, 30 and 40
// have keyType 0. The keyless entry has zero in both.
bool CarriesCode(const StatusEntry& e) {
  return e.keyType != 0 || e.lowCode != 0;
}

TEST(StatusEntryTest, EveryRowKeepsTheIdStepAndZeroReserved) {
  for (const StatusEntry* e : AllEntries()) {
    EXPECT_EQ(e->secondId, e->firstId + 60);
    EXPECT_EQ(e->reserved1, 0u);
    EXPECT_EQ(e->reserved2, 0u);
  }
}

// Indexes 48 and 33 are the last rows of tables 4 and 5; a row added to either table moves them.
TEST(StatusEntryTest, KeylessEntryIsTheSameInAllThreeTables) {
  EXPECT_EQ(0, std::memcmp(&dependTable4[48], &dependTable6[0], sizeof(StatusEntry)));
  EXPECT_EQ(0, std::memcmp(&dependTable5[33], &dependTable6[0], sizeof(StatusEntry)));
  // From firstId on it equals the row of code 20.
  EXPECT_EQ(dependTable4[44].lowCode, 20);
  // firstId is the sixth 4-byte field, at offset 20 of 68, so this compares the remaining 48
  // bytes. Fields before it differ: code 20 has highCode -1 and entryFlags 2, the keyless entry 0
  // in both.
  EXPECT_EQ(0, std::memcmp(&dependTable4[44].firstId, &dependTable6[0].firstId, 68 - 20));
}

TEST(StatusEntryTest, EntryFlagPatternsFollowTheCodes) {
  for (const StatusEntry* e : AllEntries()) {
    // The keyless entry has entryFlags 0 but category 5001 and class 11, so it would break the
    // rules for zero rows.
    if (!CarriesCode(*e)) continue;
    SCOPED_TRACE(e->lowCode);
    // Codes in this range have bit 0x04; other rows with non-zero flags have 0x02. Further bits
    // may be set: 130 is 0x82 and passes.
    const bool inFourRange = e->lowCode >= 2002 && e->lowCode <= 2568;
    EXPECT_EQ((e->entryFlags & 0x04) != 0, inFourRange);
    EXPECT_EQ((e->entryFlags & 0x02) != 0, e->entryFlags != 0 && !inFourRange);
    const bool zero = e->entryFlags == 0;
    EXPECT_EQ(zero, e->classNumber == 1 || e->classNumber == 999);
    EXPECT_EQ(zero, e->categoryId == 5000);
    if (zero) {
      EXPECT_EQ(e->firstExtraId, 6000u);
      EXPECT_EQ(e->extraFlags, 0u);
    }
  }
  std::size_t zeroRows = 0;
  // The twelve are the ten codes from 1000 to 1019, code 1 and code 10. The && binds tighter than
  // ?:, so both conditions decide whether a row counts.
  for (const auto& e : dependTable4) zeroRows += CarriesCode(e) && e.entryFlags == 0 ? 1 : 0;
  EXPECT_EQ(zeroRows, 12u);
}

TEST(StatusEntryTest, Bit1MarksExactlyTheGroupRows) {
  for (const auto& e : dependTable4) EXPECT_EQ(e.entryFlags & 0x01, 0u);
  for (const auto& e : dependTable6) EXPECT_EQ(e.entryFlags & 0x01, 0u);
  // Stops before row 33, the keyless entry, whose flags are 0. Group rows have 0x05 or 0x03, and
  // both contain this bit.
  for (std::size_t i = 0; i < 33; ++i) EXPECT_EQ(dependTable5[i].entryFlags & 0x01, 1u) << i;
}

TEST(StatusEntryTest, GroupSizeCountsTheRowsOfEachGroup) {
  std::map<std::int32_t, std::uint32_t> rowsPerCode;
  // A full pass first, since groupSize is compared with the final count: each of the 2010 rows
  // must say 7.
  for (std::size_t i = 0; i < 33; ++i) ++rowsPerCode[dependTable5[i].lowCode];
  for (std::size_t i = 0; i < 33; ++i) {
    EXPECT_EQ(dependTable5[i].groupSize, rowsPerCode[dependTable5[i].lowCode]) << i;
    // Neighbours are compared only within one code, because sub-indexes start again at 0 with each
    // group. Strictly ascending also rules out duplicates.
    if (i > 0 && dependTable5[i - 1].lowCode == dependTable5[i].lowCode) {
      EXPECT_LT(dependTable5[i - 1].subIndex, dependTable5[i].subIndex) << "ascending sub-indexes";
    }
  }
  for (const auto& e : dependTable4) EXPECT_EQ(e.groupSize, 0u);
}

TEST(StatusEntryTest, FirstIdsBelongToOneCodeEach) {
  std::map<std::uint32_t, std::set<std::int32_t>> codesPerId;
  for (const StatusEntry* e : AllEntries()) {
    // An id leads to one code, but a code may have two ids: 3000 has 3081 and 3082. Group rows
    // repeat the same pair, which the set keeps once.
    if (CarriesCode(*e)) codesPerId[e->firstId].insert(e->lowCode);
  }
  for (const auto& [id, codes] : codesPerId) {
    EXPECT_EQ(codes.size(), 1u) << id;
    EXPECT_GE(id, 3060u);
    EXPECT_LE(id, 3113u);
  }
  // 3110 is shared with the keyless entry only.
  EXPECT_EQ(codesPerId[3110], (std::set<std::int32_t>{20}));
}

TEST(StatusEntryTest, RangesSpanFifteenCodesOfOneNibble) {
  for (const StatusEntry* e : AllEntries()) {
    // Leaves out rows for a single code (-1), the keyless entry (0) and the range from 6000, whose
    // end is checked after the loop.
    if (e->highCode == -1 || e->highCode == 0 || e->lowCode == 6000) continue;
    // Together the three checks mean last hex digits 1 to F under one prefix: 2017 is 0x7E1 and
    // 2031 is 0x7EF.
    EXPECT_EQ(e->highCode - e->lowCode, 14);
    EXPECT_EQ(e->lowCode & 0xF, 1);
    EXPECT_EQ(e->lowCode & ~0xF, e->highCode & ~0xF);
  }
  EXPECT_EQ(dependTable4[38].highCode, 6999);
}

TEST(SubIndexIdTest, RunsParallelToTable5AndUsesEachIdOnce) {
  std::vector<std::uint32_t> ids;
  for (std::size_t i = 0; i < 33; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(dependTable3[i].lowCode, dependTable5[i].lowCode);
    EXPECT_EQ(dependTable3[i].subIndex, dependTable5[i].subIndex);
    // A second id is present exactly where table 5 has auxIndex 5, as for 2010 with sub-index 6,
    // which has 3013 and 3014.
    EXPECT_EQ(dependTable3[i].secondId != 0, dependTable5[i].auxIndex == 5);
    ids.push_back(dependTable3[i].firstId);
    if (dependTable3[i].secondId != 0) {
      EXPECT_EQ(dependTable3[i].secondId, dependTable3[i].firstId + 1);
      ids.push_back(dependTable3[i].secondId);
    }
  }
  // The ids were collected in table order, first before second, so this one run proves them
  // consecutive and unique. 33 first and 16 second ids make 49, from 3010 to 3058.
  for (std::size_t i = 0; i < ids.size(); ++i) EXPECT_EQ(ids[i], 3010 + i);
  EXPECT_EQ(ids.back(), 3058u);
}

TEST(ClassTableTest, ListsTheEntryClassesButOneAnd999) {
  std::set<std::uint32_t> entryClasses, listed;
  for (const StatusEntry* e : AllEntries()) entryClasses.insert(e->classNumber);
  // Six rows, because the seventh is the row of zeros, whose class 0 belongs to no entry.
  for (std::size_t i = 0; i < 6; ++i) listed.insert(dependTable1[i].classNumber);
  entryClasses.erase(1);
  entryClasses.erase(999);
  EXPECT_EQ(listed, entryClasses);
}

}  // namespace
}  // namespace prnstat
