// A whole record block: its bytes with the pointers made offsets, and where
// each field lies in it for given counts, named as explain names them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "module_record.h"
#include "prnstat.h"
#include "record_fields.h"

namespace statusdump {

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
