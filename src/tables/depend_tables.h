// The nine dependency tables of the printer model. The module never reads
// them: the host finds them through GetDependTableInfo and reads the rows
// itself. Every field is a little-endian 32-bit value.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "prnstat.h"

namespace prnstat {

// The row layouts are the host's, from prnstat.h: ClassEntry (table 1),
// TaggedCodeEntry (2 and 7), SubIndexIdEntry (3), StatusEntry (4 to 6),
// NumberEntry (8) and ZeroEntry (9).
extern const std::array<ClassEntry, 7> dependTable1;
extern const std::array<TaggedCodeEntry, 4> dependTable2;
extern const std::array<SubIndexIdEntry, 34> dependTable3;
extern const std::array<StatusEntry, 49> dependTable4;
extern const std::array<StatusEntry, 34> dependTable5;
extern const std::array<StatusEntry, 1> dependTable6;
extern const std::array<TaggedCodeEntry, 3> dependTable7;
extern const std::array<NumberEntry, 1> dependTable8;
extern std::array<ZeroEntry, 1> dependTable9;  // zero at load; never written by the module

// Number of dependency tables; their ids run from 1.
inline constexpr std::int32_t kDependTableCount = PRNSTAT_TABLE_COUNT;

// Where one table lies, how wide its rows are and how many it has.
struct DependTableExtent {
  std::uint32_t rowSize;
  std::uint32_t rowCount;
  const void* rows;
};

// The extent of table `id`, 1 to 9.
DependTableExtent DependTableExtentOf(std::int32_t id) noexcept;

// Fills descriptors for table `tableId` (0 to 9, or -1 for all nine).
// Returns the number written, ERR_BAD_PARAM, or ERR_BUFFER_TOO_SMALL with the
// needed size stored through `neededSize` when it is not null.
std::int32_t DescribeDependTables(std::int32_t tableId, DependTableInfo* infos,
                                  std::int32_t bufferSize, std::int32_t* neededSize) noexcept;

// Model-dependent procedures: this model has none.
std::int32_t RefuseDependProc() noexcept;

}  // namespace prnstat
