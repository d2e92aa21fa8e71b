/*
 * Describes StatusInfo and the elements its pointers lead to as constant tables, so that other
 * code can walk fields by name, offset and width. Offsets and widths come from the structs; kind,
 * hex display and area are written by hand. NumberIn, AreaOf and CountsOf fetch what a row
 * describes: a number, the start of an area, the array lengths. An area's countIndex picks from
 * the array CountsOf returns, so both must keep the order A, B, C.
 */
#include "record_fields.h"

#include <algorithm>
#include <cstring>

namespace statusdump {
namespace {

// The casts are needed because brace initialization refuses to narrow a size_t wider than 32 bits.
constexpr Field MakeField(std::string_view name, std::size_t offset, std::size_t width,
                          FieldKind kind, bool shownInHex = false) {
  return {name, static_cast<std::uint32_t>(offset), static_cast<std::uint32_t>(width), kind,
          shownInHex};
}

// #field turns the member's name into the row's name, which becomes a JSON key, so renaming a
// struct member changes the documents.
#define STATUSDUMP_FIELD(type, field, kind) \
  MakeField(#field, offsetof(type, field), sizeof(type::field), FieldKind::kind)
// The hex mark matters to the text only; the JSON carries the value as a plain number.
#define STATUSDUMP_HEX(type, field) \
  MakeField(#field, offsetof(type, field), sizeof(type::field), FieldKind::kNumber, true)

// Serves both itemsA and itemsB. The text tells these items from value items by the "level" key,
// so that name must stay out of kValueItemFields.
constexpr Field kLevelItemFields[] = {
    STATUSDUMP_FIELD(LevelItem, valid, kNumber),
    STATUSDUMP_FIELD(LevelItem, index, kNumber),
    STATUSDUMP_FIELD(LevelItem, level, kNumber),
    STATUSDUMP_FIELD(LevelItem, state, kNumber),
};

constexpr Field kValueItemFields[] = {
    STATUSDUMP_FIELD(ValueItem, valid, kNumber),
    STATUSDUMP_FIELD(ValueItem, notFirst, kNumber),
    STATUSDUMP_FIELD(ValueItem, value, kNumber),
    STATUSDUMP_FIELD(ValueItem, code1, kNumber),
    STATUSDUMP_FIELD(ValueItem, code2, kNumber),
    STATUSDUMP_FIELD(ValueItem, code3, kNumber),
    STATUSDUMP_FIELD(ValueItem, reserved, kReserved),
};

constexpr Field kDetailFields[] = {
    STATUSDUMP_HEX(StatusDetail, code),
    STATUSDUMP_HEX(StatusDetail, state),
    STATUSDUMP_FIELD(StatusDetail, value1, kNumber),
    STATUSDUMP_FIELD(StatusDetail, value2, kNumber),
    STATUSDUMP_HEX(StatusDetail, extra),
    STATUSDUMP_FIELD(StatusDetail, mark, kNumber),
    STATUSDUMP_HEX(StatusDetail, bits),
    STATUSDUMP_FIELD(StatusDetail, reserved, kReserved),
};

constexpr RecordField InHeader(Field field, Area area) {
  return {field, area};
}

#define STATUSDUMP_HEADER(field, kind) InHeader(STATUSDUMP_FIELD(StatusInfo, field, kind), {})
#define STATUSDUMP_HEADER_HEX(field) InHeader(STATUSDUMP_HEX(StatusInfo, field), {})
// The area is variadic because the preprocessor splits a braced initializer at its commas;
// __VA_ARGS__ joins the pieces again.
#define STATUSDUMP_POINTER(field, ...) \
  InHeader(STATUSDUMP_FIELD(StatusInfo, field, kPointer), __VA_ARGS__)

// The module lays the areas out after the header as arrays A, B and C, the
// detail record, the name text (placeInBlock 0 to 4).
constexpr RecordField kRecordFields[] = {
    STATUSDUMP_HEADER(infoSize, kNumber),
    STATUSDUMP_HEADER(infoVersion, kNumber),
    STATUSDUMP_HEADER(auxFlag, kNumber),
    STATUSDUMP_HEADER_HEX(printerState),
    STATUSDUMP_HEADER(statusCode, kNumber),
    STATUSDUMP_HEADER_HEX(subStatus),
    STATUSDUMP_HEADER_HEX(statusFlags),
    STATUSDUMP_HEADER_HEX(alertBits),
    STATUSDUMP_POINTER(detail, {.shape = AreaShape::kOne,
                                .element = kDetailFields,
                                .elementSize = sizeof(StatusDetail),
                                .placeInBlock = 3}),
    STATUSDUMP_POINTER(name, {.shape = AreaShape::kText, .placeInBlock = 4}),
    STATUSDUMP_HEADER(counter1, kNumber),
    STATUSDUMP_HEADER(counter2, kNumber),
    STATUSDUMP_HEADER(level1, kNumber),
    STATUSDUMP_HEADER(level2, kNumber),
    STATUSDUMP_HEADER(reserved34, kReserved),
    STATUSDUMP_HEADER(countA, kNumber),
    STATUSDUMP_POINTER(itemsA, {.shape = AreaShape::kArray,
                                .element = kLevelItemFields,
                                .elementSize = sizeof(LevelItem),
                                .countIndex = 0,
                                .placeInBlock = 0}),
    STATUSDUMP_HEADER(reserved44, kReserved),
    STATUSDUMP_HEADER(countB, kNumber),
    STATUSDUMP_POINTER(itemsB, {.shape = AreaShape::kArray,
                                .element = kLevelItemFields,
                                .elementSize = sizeof(LevelItem),
                                .countIndex = 1,
                                .placeInBlock = 1}),
    STATUSDUMP_HEADER(extraValue, kNumber),
    STATUSDUMP_HEADER(countC, kNumber),
    STATUSDUMP_POINTER(itemsC, {.shape = AreaShape::kArray,
                                .element = kValueItemFields,
                                .elementSize = sizeof(ValueItem),
                                .countIndex = 2,
                                .placeInBlock = 2}),
    STATUSDUMP_HEADER_HEX(conditionMask),
    STATUSDUMP_HEADER_HEX(errorConditionMask),
    STATUSDUMP_HEADER(reserved76, kReserved),
};

#undef STATUSDUMP_POINTER
#undef STATUSDUMP_HEADER_HEX
#undef STATUSDUMP_HEADER
#undef STATUSDUMP_HEX
#undef STATUSDUMP_FIELD

using PointerField = PRNSTAT_PTR32(const void);
// AreaOf copies this many bytes out of a pointer field, and RecordBlock writes a 4-byte offset
// over one; with another size the two would no longer match.
static_assert(sizeof(PointerField) == 4);

}  // namespace

// The table has static storage, so the row pointers that LayBlock keeps in its layout stay valid.
std::span<const RecordField> RecordFields() {
  return kRecordFields;
}

// Works from the last byte down so that the first ends up lowest: the bytes 34 12 give 0x12, then
// 0x1234. An empty span gives 0.
std::uint32_t NumberIn(std::span<const std::uint8_t> bytes) {
  std::uint32_t value = 0;
  for (std::size_t b = bytes.size(); b-- > 0;) value = value << 8 | bytes[b];
  return value;
}

// `pointer` must be a kPointer row. memcpy reads the field by its table offset, so one function
// serves every pointer member.
const std::uint8_t* AreaOf(const StatusInfo& record, const RecordField& pointer) {
  PointerField field{};
  std::memcpy(&field, reinterpret_cast<const std::uint8_t*>(&record) + pointer.offset,
              sizeof field);
  return static_cast<const std::uint8_t*>(PRNSTAT_ADDRESS(field, &record));
}

Counts CountsOf(const StatusInfo& record) {
  return {record.countA, record.countB, record.countC};
}

}  // namespace statusdump
