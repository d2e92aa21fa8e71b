// The dependency table directory: where each table lies, handed to the host.
#include <cstring>

#include "record/address_field.h"
#include "tables/depend_tables.h"

namespace prnstat {
namespace {

// Takes the table by reference, so the address returned is that of the table itself; a by-value
// parameter would leave it dangling. N counts a table's closing row too.
template <typename Row, std::size_t N>
DependTableExtent ExtentOf(const std::array<Row, N>& table) noexcept {
  return {sizeof(Row), N, table.data()};
}

constexpr std::int32_t kAllTables = PRNSTAT_TABLE_ALL;

}  // namespace

// The tables have different row types, so each case deduces its own row size. An unknown id gives
// a zero extent with a null address.
DependTableExtent DependTableExtentOf(std::int32_t id) noexcept {
  switch (id) {
    case 1:
      return ExtentOf(dependTable1);
    case 2:
      return ExtentOf(dependTable2);
    case 3:
      return ExtentOf(dependTable3);
    case 4:
      return ExtentOf(dependTable4);
    case 5:
      return ExtentOf(dependTable5);
    case 6:
      return ExtentOf(dependTable6);
    case 7:
      return ExtentOf(dependTable7);
    case 8:
      return ExtentOf(dependTable8);
    case 9:
      return ExtentOf(dependTable9);
    default:
      return {0, 0, nullptr};
  }
}

std::int32_t DescribeDependTables(std::int32_t tableId, DependTableInfo* infos,
                                  std::int32_t bufferSize, std::int32_t* neededSize) noexcept {
  if (tableId < kAllTables || tableId > kDependTableCount) {
    return ERR_BAD_PARAM;
  }
  // Tested before the buffer size, so even a caller that only wants the needed size must pass a
  // non-null infos.
  if (infos == nullptr) {
    return ERR_BAD_PARAM;
  }
  const std::int32_t count = tableId == kAllTables ? kDependTableCount : 1;
  const std::int32_t firstId = tableId == kAllTables ? 1 : tableId;
  const std::int32_t needed = count * static_cast<std::int32_t>(sizeof(DependTableInfo));
  // Nothing is written to infos unless all requested descriptors fit, and a negative bufferSize
  // ends here as well.
  if (bufferSize < needed) {
    // Without a place for the needed size there is nothing to write.
    if (neededSize != nullptr) {
      *neededSize = needed;
    }
    return ERR_BUFFER_TOO_SMALL;
  }
  for (std::int32_t i = 0; i < count; ++i) {
    const std::int32_t id = firstId + i;
    DependTableInfo& info = infos[i];
    info.tableId = id;
    // Only a request for the single id 0 gets here, since the run over all tables starts at 1.
    if (id == 0) {
      // The empty descriptor: no table, and `rows` and `reserved` stay as the
      // caller left them.
      info.rowSize = 0;
      info.rowCount = 0;
      continue;
    }
    const DependTableExtent extent = DependTableExtentOf(id);
    info.rowSize = extent.rowSize;
    info.rowCount = extent.rowCount;
    StoreAddress(info.rows, extent.rows);
  }
  // Success is the number of descriptors written, not a result code of zero.
  return count;
}

std::int32_t RefuseDependProc() noexcept {
  return ERR_BAD_PARAM;
}

}  // namespace prnstat
