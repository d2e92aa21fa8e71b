// The record's fields, taken from the host header (offsetof, sizeof): the one
// table that decoding, explaining and the record's JSON all read, with what
// each pointer field points to; and where each field lies in a whole record
// block for given counts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "decode.h"
#include "prnstat.h"

namespace statusdump {

enum class FieldKind {
  kNumber,    // an unsigned number of 1, 2 or 4 bytes, in host (little-endian) order
  kReserved,  // bytes the module leaves as they are; named by explain only
  kPointer,   // 32 bits that place an area of the block (PRNSTAT_ADDRESS)
  kText,      // the name text, to the end of the block (a block field only)
};

struct Field {
  std::string_view name;
  std::uint32_t offset;
  std::uint32_t width;
  FieldKind kind;
};

enum class AreaShape {
  kNone,   // not a pointer field
  kOne,    // one element
  kArray,  // as many elements as one of the counts says
  kText,   // NUL-terminated text
};

// What a pointer field points to.
struct Area {
  AreaShape shape = AreaShape::kNone;
  std::span<const Field> element{};  // the fields of one element
  std::uint32_t elementSize = 0;
  std::size_t countIndex = 0;  // kArray: which of the Counts gives its length
  int placeInBlock = 0;        // the module lays the areas out after the header in this order
};

struct RecordField : Field {
  Area area;
};

// StatusInfo's fields in record order, each byte of the header in exactly one.
std::span<const RecordField> RecordFields();

// The number a field of at most 4 bytes holds.
std::uint32_t NumberIn(std::span<const std::uint8_t> bytes);

// The first byte of the area a pointer field of `record` points to.
const std::uint8_t* AreaOf(const StatusInfo& record, const RecordField& pointer);

// The counts `record` was made with, from its count fields.
Counts CountsOf(const StatusInfo& record);

// The whole block of `record` with each pointer field holding the offset of
// its area from the record's first byte: two records of the same reply give
// the same bytes wherever they lie.
std::vector<std::uint8_t> RecordBlock(const StatusInfo& record);

// One field of a record block under the name explain gives it: "statusCode",
// "itemsA[2].level", "detail.code", "name" (the name text).
struct BlockField {
  std::string name;
  std::uint32_t offset;
  std::uint32_t width;
  FieldKind kind;
  const Field* field;          // its row in a field table; null for the name text
  const RecordField* pointer;  // the pointer field of the area it lies in; null in the header
};

// Where the module places an area, from the counts.
struct PlacedArea {
  const RecordField* pointer;
  std::uint32_t offset;
};

struct BlockLayout {
  std::vector<BlockField> fields;  // the header's in record order, then each area's in block order
  std::vector<PlacedArea> areas;   // in block order
  std::vector<int> fieldAt;        // index in `fields` of each block byte, -1 for none
};

// The fields of a block of `blockSize` bytes made with `counts`.
BlockLayout LayBlock(const Counts& counts, std::uint32_t blockSize);

}  // namespace statusdump
