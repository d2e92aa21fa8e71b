// Block layout of a StatusInfo record: where each area lies for given item
// counts, and how the header's pointer fields are written.
//
// A record is one block: header, array A, array B, array C, detail area, name
// text. Areas are always placed from the counts; no code reads a pointer field
// back to find an area.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "prnstat.h"
#include "record/address_field.h"

namespace prnstat {

inline constexpr std::uint32_t kHeaderSize = sizeof(StatusInfo);
inline constexpr std::uint32_t kNameTextSize = PRNSTAT_NAME_SIZE;  // 64 characters and a NUL
inline constexpr std::uint32_t kNameTextLength = kNameTextSize - 1;

// Number of StatusDetail records in every record.
inline constexpr std::uint32_t detailCount = 1;

// The three item counts that size a record.
struct ItemCounts {
  std::uint32_t countA = 0;
  std::uint32_t countB = 0;
  std::uint32_t countC = 0;
  friend bool operator==(const ItemCounts&, const ItemCounts&) = default;
};

// Byte offsets of the areas inside a block, and the block size.
struct AreaOffsets {
  std::uint32_t itemsA;
  std::uint32_t itemsB;
  std::uint32_t itemsC;
  std::uint32_t detail;
  std::uint32_t name;
  std::uint32_t size;
};

// Places the areas for the given counts, summed in 64 bits. Empty when the
// block size does not fit in 32 bits.
constexpr std::optional<AreaOffsets> PlaceAreas(ItemCounts counts) noexcept {
  const std::uint64_t itemsA = kHeaderSize;
  const std::uint64_t itemsB = itemsA + std::uint64_t{sizeof(LevelItem)} * counts.countA;
  const std::uint64_t itemsC = itemsB + std::uint64_t{sizeof(LevelItem)} * counts.countB;
  const std::uint64_t detail = itemsC + std::uint64_t{sizeof(ValueItem)} * counts.countC;
  const std::uint64_t name = detail + std::uint64_t{sizeof(StatusDetail)} * detailCount;
  const std::uint64_t size = name + kNameTextSize;
  if (size > UINT32_MAX) {
    return std::nullopt;
  }
  return AreaOffsets{static_cast<std::uint32_t>(itemsA), static_cast<std::uint32_t>(itemsB),
                     static_cast<std::uint32_t>(itemsC), static_cast<std::uint32_t>(detail),
                     static_cast<std::uint32_t>(name),   static_cast<std::uint32_t>(size)};
}

static_assert(PlaceAreas({0, 0, 0})->size == 285);
static_assert(PlaceAreas({4, 1, 6})->size == 353);
static_assert(PlaceAreas({4, 1, 6})->name == 288);
static_assert(!PlaceAreas({UINT32_MAX, UINT32_MAX, UINT32_MAX}).has_value());

inline ItemCounts CountsOf(const StatusInfo& record) noexcept {
  return {record.countA, record.countB, record.countC};
}

// Typed views of a record's areas, placed from `areas` (never from the
// pointer fields). `block` is the record's first byte.
struct RecordAreas {
  std::span<LevelItem> itemsA;
  std::span<LevelItem> itemsB;
  std::span<ValueItem> itemsC;
  StatusDetail* detail;
  std::span<char, kNameTextSize> name;
};

inline RecordAreas AreasOf(std::byte* block, const AreaOffsets& areas,
                           const ItemCounts& counts) noexcept {
  return {
      {reinterpret_cast<LevelItem*>(block + areas.itemsA), counts.countA},
      {reinterpret_cast<LevelItem*>(block + areas.itemsB), counts.countB},
      {reinterpret_cast<ValueItem*>(block + areas.itemsC), counts.countC},
      reinterpret_cast<StatusDetail*>(block + areas.detail),
      std::span<char, kNameTextSize>{reinterpret_cast<char*>(block + areas.name), kNameTextSize},
  };
}

// The areas of a record made by this module, placed from its own counts.
inline RecordAreas AreasOfRecord(StatusInfo& record) noexcept {
  const ItemCounts counts = CountsOf(record);
  return AreasOf(reinterpret_cast<std::byte*>(&record), *PlaceAreas(counts), counts);
}

// Writes the five pointer fields of the record at `block`, in the order
// itemsA, itemsB, itemsC, detail, name.
inline void StoreAreaAddresses(StatusInfo& header, std::byte* block,
                               const AreaOffsets& areas) noexcept {
  StoreAddress(header.itemsA, block + areas.itemsA);
  StoreAddress(header.itemsB, block + areas.itemsB);
  StoreAddress(header.itemsC, block + areas.itemsC);
  StoreAddress(header.detail, block + areas.detail);
  StoreAddress(header.name, block + areas.name);
}

}  // namespace prnstat
