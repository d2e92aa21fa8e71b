// The nine dependency tables of the printer model. The module never reads
// them: the host finds them through GetDependTableInfo and reads the rows
// itself. Every field is a little-endian 32-bit value.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "prnstat.h"

namespace prnstat {

// Table 1: class numbers of status entries with a key and a flag word.
struct ClassRow {
  std::int32_t key;
  std::uint32_t classNumber;
  std::uint32_t classFlags;
};

// Tables 2 and 7: tagged codes.
struct TaggedCodeRow {
  std::uint32_t kind;
  std::uint32_t taggedCode;
};

// Table 3: one or two IDs for each code and sub-index of table 5.
struct SubIndexIdRow {
  std::int32_t lowCode;
  std::int32_t subIndex;
  std::uint32_t firstId;
  std::uint32_t secondId;
  std::uint32_t reserved;
};

// Table 8: a single number.
struct NumberRow {
  std::uint32_t number;
};

// Table 9: one zero row of two words, in writable memory.
struct ZeroRow {
  std::uint32_t words[2];
};

static_assert(sizeof(ClassRow) == 12);
static_assert(sizeof(TaggedCodeRow) == 8);
static_assert(sizeof(SubIndexIdRow) == 20);
static_assert(sizeof(StatusEntry) == 68);
static_assert(sizeof(NumberRow) == 4);
static_assert(sizeof(ZeroRow) == 8);

extern const std::array<ClassRow, 7> dependTable1;
extern const std::array<TaggedCodeRow, 4> dependTable2;
extern const std::array<SubIndexIdRow, 34> dependTable3;
extern const std::array<StatusEntry, 49> dependTable4;
extern const std::array<StatusEntry, 34> dependTable5;
extern const std::array<StatusEntry, 1> dependTable6;
extern const std::array<TaggedCodeRow, 3> dependTable7;
extern const std::array<NumberRow, 1> dependTable8;
extern std::array<ZeroRow, 1> dependTable9;  // zero at load; never written by the module

// Number of dependency tables; their ids run from 1.
inline constexpr std::int32_t kDependTableCount = 9;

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
std::int32_t GetDependTableInfo(std::int32_t tableId, DependTableInfo* infos,
                                std::int32_t bufferSize, std::int32_t* neededSize) noexcept;

// Model-dependent procedures: this model has none.
std::int32_t ExecDependProc() noexcept;

}  // namespace prnstat
