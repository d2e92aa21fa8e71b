/*
 * Turns one reply into JSON by having the module make a record and reading that record through the
 * field tables. NumbersJson serves the header and the area elements alike, so a number row added
 * to a table appears in the output with no change here.
 */
#include "record_json.h"

#include <span>
#include <string>

#include "byte_text.h"
#include "names.h"
#include "record_fields.h"

namespace statusdump {
namespace {

// The number fields of a record or element that starts at `first`.
template <typename Row>
Json NumbersJson(const std::uint8_t* first, std::span<const Row> fields) {
  Json object = Json::object();
  for (const Field& field : fields) {
    // Reserved bytes stay out, and so do raw pointer values; RecordJson adds what the pointers
    // lead to.
    if (field.kind != FieldKind::kNumber) continue;
    object[std::string(field.name)] = NumberIn({first + field.offset, field.width});
  }
  return object;
}

// Whatever is neither text nor a single element is taken as an array, so only kPointer rows may be
// passed. A count of 0 gives an empty array, not a missing key.
Json AreaJson(const StatusInfo& record, const RecordField& pointer) {
  const Area& area = pointer.area;
  const std::uint8_t* first = AreaOf(record, pointer);
  if (area.shape == AreaShape::kText) {
    return Latin1ToUtf8(reinterpret_cast<const char*>(first));
  }
  if (area.shape == AreaShape::kOne) return NumbersJson(first, area.element);
  Json elements = Json::array();
  const std::uint32_t count = CountsOf(record)[area.countIndex];
  for (std::uint32_t i = 0; i < count; ++i, first += area.elementSize) {
    elements.push_back(NumbersJson(first, area.element));
  }
  return elements;
}

}  // namespace

Json RecordJson(const StatusInfo& record) {
  Json json = NumbersJson(reinterpret_cast<const std::uint8_t*>(&record), RecordFields());
  for (const RecordField& field : RecordFields()) {
    if (field.kind == FieldKind::kPointer) json[std::string(field.name)] = AreaJson(record, field);
  }
  json["conditions"] = ConditionNames(record.conditionMask);
  json["errorConditions"] = ConditionNames(record.errorConditionMask);
  return json;
}

Json DecodeDocument(const std::vector<std::uint8_t>& reply, Form form, const Counts& counts) {
  // Must come before MakeRecord: counts act only on records made afterwards. They stay in force
  // after this call.
  UseCounts(counts);
  const MadeRecord made = MakeRecord(reply, form);
  Json document = {
      {"form", FormName(form)}, {"length", reply.size()}, {"result", ResultJson(made.result)}};
  // Without a record the key is left out, and RenderDecoded stops after its summary line.
  if (made.record) document["record"] = RecordJson(*made.record);
  return document;
}

}  // namespace statusdump
