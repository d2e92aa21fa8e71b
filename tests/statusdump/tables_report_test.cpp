// statusdump's tables document against the module's own answers, read
// through the exports.
#include <cstring>

#include <gtest/gtest.h>

#include "prnstat.h"
#include "tables_json.h"

namespace statusdump {
namespace {

TEST(TablesReportTest, DependencyTablesHoldTheRowsTheModuleHandsOut) {
  const Json tables = TablesJson()["dependencyTables"];
  DependTableInfo infos[9] = {};
  // With -1 the call fills in all nine tables at once and returns their number. The count is
  // asserted because the loop below indexes both lists up to 9.
  ASSERT_EQ(GetDependTableInfo(-1, infos, sizeof infos, nullptr), 9);
  ASSERT_EQ(tables.size(), 9u);
  for (std::size_t t = 0; t < 9; ++t) {
    SCOPED_TRACE(t + 1);
    const Json& table = tables[t];
    EXPECT_EQ(table["tableId"], infos[t].tableId);
    EXPECT_EQ(table["rowSize"], infos[t].rowSize);
    ASSERT_EQ(table["rows"].size(), infos[t].rowCount);
    const auto* bytes = static_cast<const std::uint8_t*>(
        PRNSTAT_ADDRESS(infos[t].rows, reinterpret_cast<const void*>(&GetDependTableInfo)));
    for (std::size_t row = 0; row < infos[t].rowCount; ++row) {
      const Json& fields = table["rows"][row];
      // Each field takes 4 bytes, so a 12-byte row needs exactly three names. This is asserted
      // first because the loop below reads 4 bytes per name and would otherwise run into the next
      // row.
      ASSERT_EQ(fields.size() * 4, infos[t].rowSize) << "every field of the row is named";
      std::size_t offset = row * infos[t].rowSize;
      // The offset advances with each name, so the fields must come in the order in which they lie
      // in the row.
      for (const auto& field : fields.items()) {
        std::uint32_t raw = 0;
        std::memcpy(&raw, bytes + offset, 4);
        offset += 4;
        // Going through 64 bits lets signed and unsigned fields share one comparison: -1 becomes
        // 0xFFFFFFFF, and 0xFFFFFFFF stays as it is.
        EXPECT_EQ(static_cast<std::uint32_t>(field.value().get<std::int64_t>()), raw)
            << "row " << row << " " << field.key();
      }
    }
  }
}

TEST(TablesReportTest, QueriesMatchTheExports) {
  const Json tables = TablesJson();
  for (const Json& entry : tables["idValues"]) {
    std::int32_t value = 0;
    ASSERT_EQ(GetIDValue(entry["id"].get<std::int32_t>(), &value), RESULT_OK);
    EXPECT_EQ(entry["value"].get<std::int32_t>(), value);
  }
  EXPECT_EQ(tables["idValues"].size(), 5u);  // 0, 1, 21, 22, 23
  EXPECT_EQ(tables["idStrings"], Json::parse(R"([{"id": 0, "text": ""}])"));
  std::size_t listed = 0;
  // The document must list the paper sizes in ascending order and leave out those with the default
  // resource. `listed` moves on only for the others, and the size check after the loop catches
  // surplus entries.
  for (std::int32_t code = 0; code < 256; ++code) {
    std::int32_t resource = 0;
    ASSERT_EQ(GetPaperSzResourceID(code, &resource), RESULT_OK);
    if (resource == DEFAULT_PAPER_SZ_RESOURCE_ID) continue;
    EXPECT_EQ(tables["paperSizes"][listed]["paperSize"], code);
    EXPECT_EQ(tables["paperSizes"][listed]["resourceID"], resource);
    ++listed;
  }
  EXPECT_EQ(listed, tables["paperSizes"].size());
  EXPECT_EQ(tables["versions"], Json::parse(R"([{"versionType": 1, "text": "3.00"},
      {"versionType": 2, "number": 196608}, {"versionType": 3, "text": "1.00"},
      {"versionType": 4, "number": 65536}])"));
}

}  // namespace
}  // namespace statusdump
