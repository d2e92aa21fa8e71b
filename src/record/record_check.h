// Whether a record is whole and consistent, a record this module made: the
// header fields that place its areas (infoSize, the three counts, the five
// area pointers) hold what the layout gives for the counts it was made with,
// at its own address. The one check of them, which says which field is wrong,
// what it holds and what it should hold.
//
// Who holds what to it: clone and copy hold a record's size to its own counts
// (SizeMismatch), as they copy by that size and write a clone's pointers
// themselves; the checked DLL holds every record it is handed to the counts
// it was made with, pointers included; the fuzz targets, the tests and
// statusdump hold each record they get to its own counts. Header-only: the
// programs that load the built module use it too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "prnstat.h"
#include "record/address_field.h"
#include "record/block_layout.h"

namespace prnstat {

// The header fields that place a record's areas, in the order they are
// checked: the size, the counts, then the area pointers in block order.
enum class PlacingField : std::uint8_t {
  kNone,  // no field: the record is consistent
  kInfoSize,
  kCountA,
  kCountB,
  kCountC,
  kItemsA,
  kItemsB,
  kItemsC,
  kDetail,
  kName,
};

// The field's name in the host header.
constexpr const char* NameOf(PlacingField field) noexcept {
  switch (field) {
    case PlacingField::kNone:
      return "none";
    case PlacingField::kInfoSize:
      return "infoSize";
    case PlacingField::kCountA:
      return "countA";
    case PlacingField::kCountB:
      return "countB";
    case PlacingField::kCountC:
      return "countC";
    case PlacingField::kItemsA:
      return "itemsA";
    case PlacingField::kItemsB:
      return "itemsB";
    case PlacingField::kItemsC:
      return "itemsC";
    case PlacingField::kDetail:
      return "detail";
    case PlacingField::kName:
      return "name";
  }
  return "none";
}

// An area pointer: its values are addresses (their low 32 bits on 64-bit
// builds), not numbers.
constexpr bool IsAreaPointer(PlacingField field) noexcept {
  return field >= PlacingField::kItemsA;
}

// The field checked after `field`; none after the last.
constexpr PlacingField NextField(PlacingField field) noexcept {
  return field == PlacingField::kName
             ? PlacingField::kNone
             : static_cast<PlacingField>(static_cast<std::uint8_t>(field) + 1);
}

// The first placing field that does not hold what it should, or none.
struct HeaderMismatch {
  PlacingField field = PlacingField::kNone;
  std::uint32_t found = 0;  // what the record holds (a pointer as FieldValue reads it)
  // What it should hold. For infoSize, 0 when the counts give no block within
  // 32 bits: no block has that size.
  std::uint32_t expected = 0;

  constexpr explicit operator bool() const noexcept { return field != PlacingField::kNone; }
  friend constexpr bool operator==(const HeaderMismatch&, const HeaderMismatch&) = default;
};
static_assert(sizeof(HeaderMismatch) == 12);

// infoSize against the size that the counts `made` give.
constexpr HeaderMismatch SizeMismatch(const StatusInfo& record, const ItemCounts& made) noexcept {
  const std::optional<AreaOffsets> areas = PlaceAreas(made);
  if (areas && areas->size == record.infoSize) {
    return {};
  }
  return {PlacingField::kInfoSize, record.infoSize, areas ? areas->size : 0};
}

// The first placing field, from the field `from` on, in which `record`
// differs from a block this module made at its address with the counts
// `made`; none when it differs in none. Held to its own counts (CountsOf), a
// record's counts agree by themselves and its size and pointers are checked.
// From a field after infoSize on, the pointers of counts that give no block
// are not checked: there is nowhere their areas would lie.
inline HeaderMismatch FindHeaderMismatch(const StatusInfo& record, const ItemCounts& made,
                                         PlacingField from = PlacingField::kInfoSize) noexcept {
  if (from <= PlacingField::kInfoSize) {
    if (const HeaderMismatch size = SizeMismatch(record, made)) {
      return size;
    }
  }
  const std::optional<AreaOffsets> areas = PlaceAreas(made);
  if (!areas) {
    return {};
  }
  const auto* const block = reinterpret_cast<const std::byte*>(&record);
  const auto at = [block](std::uint32_t offset) { return AddressValue(block + offset); };
  const HeaderMismatch fields[] = {
      {PlacingField::kCountA, record.countA, made.countA},
      {PlacingField::kCountB, record.countB, made.countB},
      {PlacingField::kCountC, record.countC, made.countC},
      {PlacingField::kItemsA, FieldValue(record.itemsA), at(areas->itemsA)},
      {PlacingField::kItemsB, FieldValue(record.itemsB), at(areas->itemsB)},
      {PlacingField::kItemsC, FieldValue(record.itemsC), at(areas->itemsC)},
      {PlacingField::kDetail, FieldValue(record.detail), at(areas->detail)},
      {PlacingField::kName, FieldValue(record.name), at(areas->name)},
  };
  for (const HeaderMismatch& field : fields) {
    if (field.field >= from && field.found != field.expected) {
      return field;
    }
  }
  return {};
}

}  // namespace prnstat
