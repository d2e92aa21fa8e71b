// A host's view: load the built module by name (libprnstat.so, or
// prnstat.dll under Wine), find the exports, and read a record through its
// own pointer fields (real addresses on 32-bit builds).
#include <cstdint>
#include <cstring>
#include <memory>

#include <gtest/gtest.h>

#include "prnstat.h"
#include "prnstat_export_rows.h"
#include "support/loaded_module.h"
#include "support/module_exports.h"
#include "support/reply_builders.h"

#ifndef PRNSTAT_MODULE_PATH
#error "PRNSTAT_MODULE_PATH must name the built module"
#endif

namespace prnstat::test {
namespace {

// Each test gets its own freshly loaded module and drives it through the looked-up function
// pointers alone, with no import linkage. One test follows a record from counts through decoding,
// cloning and release; the others query the fixed tables and check the memory they lie in. The
// counts given to SetBaseInfo are state held by the module, so they have to be set before a record
// is created.
class HostLoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    module_ = std::make_unique<LoadedModule>(PRNSTAT_MODULE_PATH);
    // A fatal failure here keeps the test body from running, so no test calls through a pointer
    // that was never found.
    ASSERT_TRUE(module_->Loaded()) << module_->Error();
    // Each export of prnstat.def, found by name.
    ASSERT_EQ(FindExports(*module_, exports_), "") << "not exported";
  }

  // Declared before the pointers into it and held until the fixture is destroyed, because they are
  // valid only while the module stays loaded.
  std::unique_ptr<LoadedModule> module_;
  Exports exports_;
};

TEST_F(HostLoadTest, CreatesReadsClonesAndReleasesRecords) {
  // These counts size the block of the next record: with 4, 1 and 6 its infoSize is 353.
  ASSERT_EQ(exports_.SetBaseInfo(4, 1, 6), RESULT_OK);
  ZkrImage image;
  image.StatusCode(4065).LevelsA({4, 3, 2, 1}).RawValues({9});
  image.Name("Host View");
  const auto reply = image.Encode();

  StatusInfo* record = nullptr;
  ASSERT_EQ(
      exports_.CreateStatusInfo(&record, reply.data(), static_cast<std::uint32_t>(reply.size()), 0,
                                PRNSTAT_FORM_ZKR),
      RESULT_OK);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->infoSize, 353u);
  EXPECT_EQ(record->errorConditionMask, 1u);
  // The host follows the pointers the record carries (on 64-bit builds
  // through PRNSTAT_ADDRESS, which rebuilds the address from its low half).
  const auto* itemsA = static_cast<const LevelItem*>(PRNSTAT_ADDRESS(record->itemsA, record));
  const auto* itemsC = static_cast<const ValueItem*>(PRNSTAT_ADDRESS(record->itemsC, record));
  const auto* detail = static_cast<const StatusDetail*>(PRNSTAT_ADDRESS(record->detail, record));
  // Array A starts right behind the fixed header, whose size is 204 bytes.
  EXPECT_EQ(reinterpret_cast<const std::uint8_t*>(itemsA),
            reinterpret_cast<const std::uint8_t*>(record) + 204);
  EXPECT_EQ(itemsA[0].level, 4);
  EXPECT_EQ(itemsA[3].level, 1);
  // The raw value 9 in the reply reads back as 90, so the field holds the converted value and not
  // the reply's byte.
  EXPECT_EQ(itemsC[0].value, 90);
  EXPECT_STREQ(static_cast<const char*>(PRNSTAT_ADDRESS(record->name, record)), "Host View");
  EXPECT_EQ(detail->bits, 0u);

  StatusInfo* copy = nullptr;
  ASSERT_EQ(exports_.CloneStatusInfo(&copy, record), RESULT_OK);
  EXPECT_EQ(exports_.CopyConsumeData(record, copy), RESULT_OK);
  ASSERT_EQ(exports_.DeleteStatusInfo(record), RESULT_OK);
  // Read after the original was released, so the clone's pointer fields must lead into its own
  // block.
  EXPECT_STREQ(static_cast<const char*>(PRNSTAT_ADDRESS(copy->name, copy)), "Host View");
  EXPECT_EQ(static_cast<const LevelItem*>(PRNSTAT_ADDRESS(copy->itemsA, copy))[0].level, 4);
  EXPECT_EQ(exports_.DeleteStatusInfo(copy), RESULT_OK);
  EXPECT_EQ(exports_.DeleteStatusInfo(nullptr), ERR_BAD_PARAM);
  exports_.SetBaseInfo(0, 0, 0);
}

TEST_F(HostLoadTest, AnswersTableQueries) {
  std::int32_t value = 0;
  EXPECT_EQ(exports_.GetIDValue(1, &value), RESULT_OK);
  EXPECT_EQ(value, 6010);
  // Filled with x so that the terminator found at index 0 must have been written by the call.
  char text[8] = "xxxxxxx";
  EXPECT_EQ(exports_.GetIDString(0, text, sizeof text), 0);
  EXPECT_EQ(text[0], '\0');
  EXPECT_EQ(exports_.GetPaperSzResourceID(77, &value), RESULT_OK);
  EXPECT_EQ(value, 1536);
  // Four characters and the terminator fill this buffer exactly.
  char version[5] = {};
  EXPECT_EQ(exports_.GetOrvVersion(version, sizeof version, 1), RESULT_OK);
  EXPECT_STREQ(version, "3.00");
  EXPECT_EQ(exports_.ExecDependProc(1, 2, 3, 4, 5), ERR_BAD_PARAM);
}

TEST_F(HostLoadTest, ReadsDependencyTablesThroughTheirAddresses) {
  DependTableInfo infos[9] = {};
  DependTableInfo again[9] = {};
  // The index -1 asks for all the tables, and success returns their number, 9, instead of
  // RESULT_OK.
  ASSERT_EQ(exports_.GetDependTableInfo(-1, infos, sizeof infos, nullptr), 9);
  ASSERT_EQ(exports_.GetDependTableInfo(-1, again, sizeof again, nullptr), 9);
  EXPECT_EQ(0, std::memcmp(infos, again, sizeof infos)) << "addresses change between calls";
  // Table rows lie in the module: its exports anchor their addresses.
  const void* anchor = reinterpret_cast<const void*>(exports_.GetDependTableInfo);
  // Indexes start at 0 while tables are numbered from 1, so table 4 is infos[3].
  const auto rows = [&](int index) { return PRNSTAT_ADDRESS(infos[index].rows, anchor); };
  const auto* table4 = static_cast<const StatusEntry*>(rows(3));
  EXPECT_EQ(table4[0].lowCode, 1000);
  EXPECT_EQ(table4[0].secondId, 3120u);
  // Rows far from the first also hold the size of StatusEntry to the module's own row size: a
  // mismatch would shift every later row.
  EXPECT_EQ(table4[38].highCode, 6999);
  EXPECT_EQ(table4[48].firstId, 3110u);
  const auto* table8 = static_cast<const std::uint8_t*>(rows(7));
  EXPECT_EQ(table8[0], 4);
  const auto* table9 = static_cast<const std::uint8_t*>(rows(8));
  for (int i = 0; i < 8; ++i) EXPECT_EQ(table9[i], 0);
  const auto* table2 = static_cast<const std::uint8_t*>(rows(1));
  // Compared byte by byte, which pins the byte order as well as the values.
  const std::uint8_t table2Start[8] = {0x01, 0, 0, 0, 0x01, 0, 0, 0x20};
  EXPECT_EQ(0, std::memcmp(table2, table2Start, 8));
}

TEST_F(HostLoadTest, TablesOneToEightAreReadOnlyAndTableNineIsWritable) {
  DependTableInfo infos[9] = {};
  ASSERT_EQ(exports_.GetDependTableInfo(-1, infos, sizeof infos, nullptr), 9);
  // This pointer came from a lookup in the loaded module, so it lies inside the module and can
  // supply the upper address half on 64-bit builds.
  const void* anchor = reinterpret_cast<const void*>(exports_.GetDependTableInfo);
  for (int i = 0; i < 9; ++i) {
    const auto access = AccessAt(PRNSTAT_ADDRESS(infos[i].rows, anchor));
    ASSERT_TRUE(access.has_value()) << "table " << i + 1 << " lies in no mapping";
    EXPECT_TRUE(access->readable) << "table " << i + 1;
    // Comparing with i == 8 checks both directions: a writable table among the first eight fails,
    // and so does a read-only table 9.
    EXPECT_EQ(access->writable, i == 8) << "table " << i + 1;
  }
}

}  // namespace
}  // namespace prnstat::test
