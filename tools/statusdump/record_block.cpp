/*
 * Gives a record's bytes in a form that can be compared, and works out which field each byte of a
 * block belongs to. Both functions walk the table from RecordFields: RecordBlock to find the
 * pointers it must rewrite, LayBlock to name the fields and place the areas. LayBlock sees no
 * record, so its names fit a block only if `counts` are those the block was made with.
 */
#include "record_block.h"

#include <algorithm>
#include <cstring>
#include <span>

namespace statusdump {

std::vector<std::uint8_t> RecordBlock(const StatusInfo& record) {
  const auto* first = reinterpret_cast<const std::uint8_t*>(&record);
  std::vector<std::uint8_t> block(first, first + record.infoSize);
  for (const RecordField& field : RecordFields()) {
    if (field.kind != FieldKind::kPointer) continue;
    // The address comes from the record itself, not from the copy, because AreaOf resolves a
    // pointer field against the record it is given.
    const auto offset =
        static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(AreaOf(record, field)) -
                                   reinterpret_cast<std::uintptr_t>(first));
    std::memcpy(block.data() + field.offset, &offset, sizeof offset);
  }
  return block;
}

BlockLayout LayBlock(const Counts& counts, std::uint32_t blockSize) {
  BlockLayout layout;
  const auto add = [&layout](const std::string& prefix, std::uint32_t base,
                             std::span<const Field> fields, const RecordField* pointer) {
    for (const Field& field : fields) {
      layout.fields.push_back({prefix + std::string(field.name), base + field.offset, field.width,
                               field.kind, &field, pointer});
    }
  };
  for (const RecordField& field : RecordFields()) {
    layout.fields.push_back(
        {std::string(field.name), field.offset, field.width, field.kind, &field, nullptr});
  }
  std::vector<const RecordField*> pointers;
  for (const RecordField& field : RecordFields()) {
    if (field.kind == FieldKind::kPointer) pointers.push_back(&field);
  }
  // Block order differs from record order: detail stands before itemsA in the header, but its area
  // follows that of itemsC.
  std::ranges::sort(pointers, {},
                    [](const RecordField* field) { return field->area.placeInBlock; });
  std::uint32_t at = sizeof(StatusInfo);
  for (const RecordField* pointer : pointers) {
    const Area& area = pointer->area;
    const std::string name(pointer->name);
    layout.areas.push_back({pointer, at});
    switch (area.shape) {
      case AreaShape::kOne:
        add(name + ".", at, area.element, pointer);
        at += area.elementSize;
        break;
      case AreaShape::kArray:
        for (std::uint32_t i = 0; i < counts[area.countIndex]; ++i, at += area.elementSize) {
          add(name + "[" + std::to_string(i) + "].", at, area.element, pointer);
        }
        break;
      case AreaShape::kText:
        // The text takes what is left of the block. Without the test, the unsigned subtraction
        // would wrap to a huge width when the areas before it pass blockSize.
        layout.fields.push_back(
            {name, at, blockSize > at ? blockSize - at : 0, FieldKind::kText, nullptr, pointer});
        break;
      case AreaShape::kNone:
        break;
    }
  }
  layout.fieldAt.assign(blockSize, -1);
  for (std::size_t f = 0; f < layout.fields.size(); ++f) {
    const BlockField& field = layout.fields[f];
    // Fields that counts too large for the block put past its end are cut off here.
    for (std::uint32_t b = field.offset; b < field.offset + field.width && b < blockSize; ++b) {
      layout.fieldAt[b] = static_cast<int>(f);
    }
  }
  return layout;
}

}  // namespace statusdump
