// The record's fields, taken from the host header (offsetof, sizeof): the one
// table that the record's JSON, the text and the learned map all read, with
// what each pointer field points to.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "module_record.h"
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
  bool shownInHex = false;  // a number made of bits or codes: the text gives it in hex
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

}  // namespace statusdump
