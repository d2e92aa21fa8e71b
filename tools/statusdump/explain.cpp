/*
 * Builds the JSON explanation of one reply. A refused reply gets the meaning of its result and the
 * place of the failure; an accepted one gets a map from its bytes to the fields of the block, with
 * neighbouring bytes of the same use joined into runs. RunsJson finds the borders of the runs and
 * RunJson describes each run, reading field values from the map's block.
 */
#include "explain.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <set>
#include <span>
#include <string>

#include "byte_text.h"
#include "locate_failure.h"
#include "names.h"
#include "record/record_check.h"
#include "record_json.h"
#include "reply_map.h"

namespace statusdump {
namespace {

using Bytes = std::vector<std::uint8_t>;

// What a field holds in the block: its text, its number, or (wider than a
// number) its bytes in hex.
Json FieldValue(const Bytes& block, const BlockField& field) {
  // subspan checks no bounds: the field must lie wholly inside the block.
  const auto bytes = std::span<const std::uint8_t>(block).subspan(field.offset, field.width);
  if (field.kind == FieldKind::kText) {
    // Text ends at its first NUL, or fills the whole width if it has none.
    const auto end = std::find(bytes.begin(), bytes.end(), 0);
    return ShownLatin1(bytes.first(static_cast<std::size_t>(end - bytes.begin())));
  }
  if (field.width > 4) return HexBytes(bytes);
  return NumberIn(bytes);
}

Json NamesOf(const BlockLayout& layout, const std::set<std::size_t>& fields) {
  Json names = Json::array();
  for (const std::size_t field : fields) names.push_back(layout.fields[field].name);
  return names;
}

// Describes the bytes first to last, both included. Role, fields and hex run are read from the
// first byte alone, which is enough because RunsJson ends a run where one of them changes. The
// other facts may differ from byte to byte and are gathered over the whole run.
Json RunJson(const Bytes& reply, const ReplyMap& map, std::size_t first, std::size_t last,
             Form form) {
  const ByteFacts& facts = map.bytes[first];
  const auto raw = std::span<const std::uint8_t>(reply).subspan(first, last - first + 1);
  Json run = {{"first", first}, {"last", last}};
  if (form == Form::kZkr) {
    run["text"] = ShownLatin1(raw);
  } else {
    run["bytes"] = HexBytes(raw);
  }
  run["role"] = RoleName(facts.role);
  // Hex runs are numbered from 1, hence the index hexRun - 1 into runStarts; 0 marks bytes outside
  // them.
  if (facts.hexRun > 0) {
    run["hexRun"] = facts.hexRun;
    run["pairs"] = {facts.pair, map.bytes[last].pair};
    // The pair bytes the digits stand for; a lone digit of a split pair is
    // its own value.
    Bytes decoded;
    for (std::size_t i = first; i <= last;) {
      // Pairs are counted from the start of the hex run, not from `first`, since a run may begin
      // or end inside a pair. With the hex run starting at 10 and bytes 11 to 14 shown, 11 stands
      // alone, 12 and 13 form a pair, and 14 stands alone because its partner is past `last`.
      const bool pairStart =
          (i - map.runStarts[static_cast<std::size_t>(facts.hexRun - 1)]) % 2 == 0;
      const std::size_t digits = pairStart && i + 1 <= last ? 2 : 1;
      decoded.push_back(PairValue(std::span(reply).subspan(i, digits)));
      i += digits;
    }
    run["decoded"] = HexBytes(decoded);
  }
  Json fields = Json::array();
  std::set<std::size_t> alsoAffects;
  std::set<std::int32_t> refused;
  for (std::size_t i = first; i <= last; ++i) {
    alsoAffects.insert(map.bytes[i].alsoAffects.begin(), map.bytes[i].alsoAffects.end());
    refused.insert(map.bytes[i].refusedWith.begin(), map.bytes[i].refusedWith.end());
  }
  for (const std::size_t field : facts.fields) {
    const BlockField& span = map.layout.fields[field];
    fields.push_back({{"field", span.name}, {"value", FieldValue(map.block, span)}});
    // A field already listed with its value is not repeated under alsoAffects.
    alsoAffects.erase(field);
  }
  if (!fields.empty()) run["fields"] = fields;
  if (!alsoAffects.empty()) run["alsoAffects"] = NamesOf(map.layout, alsoAffects);
  if (!refused.empty()) {
    Json names = Json::array();
    for (const std::int32_t code : refused) names.push_back(ResultName(code));
    run["refusedWith"] = names;
  }
  return run;
}

Json RunsJson(const Bytes& reply, const ReplyMap& map, Form form) {
  Json runs = Json::array();
  std::size_t first = 0;
  // Goes one step past the last byte so that the final run is closed too; the size test below
  // comes first and keeps map.bytes[i] in range. An empty reply gives no runs.
  for (std::size_t i = 1; i <= reply.size(); ++i) {
    const auto same = [&](const ByteFacts& a, const ByteFacts& b) {
      return a.role == b.role && a.fields == b.fields && a.hexRun == b.hexRun;
    };
    if (i == reply.size() || !same(map.bytes[first], map.bytes[i])) {
      runs.push_back(RunJson(reply, map, first, i - 1, form));
      first = i;
    }
  }
  return runs;
}

// The record's size and area pointers against what the module's layout gives
// for its counts (record/record_check.h): every difference is reported, not
// hidden.
Json LayoutWarnings(const StatusInfo& record) {
  Json warnings = Json::array();
  const prnstat::ItemCounts counts = prnstat::CountsOf(record);
  const std::uint32_t base = prnstat::AddressValue(&record);
  // Each search resumes behind the field last reported, so one pass collects every mismatch
  // instead of stopping at the first.
  for (prnstat::PlacingField from = prnstat::PlacingField::kInfoSize;
       from != prnstat::PlacingField::kNone;) {
    const prnstat::HeaderMismatch mismatch = prnstat::FindHeaderMismatch(record, counts, from);
    if (!mismatch) break;
    const std::string name = prnstat::NameOf(mismatch.field);
    if (prnstat::IsAreaPointer(mismatch.field)) {
      // Shown relative to the record's own address, as the counts determine offsets and not
      // absolute addresses.
      warnings.push_back(name + " points to offset " + std::to_string(mismatch.found - base) +
                         ", the counts place it at " + std::to_string(mismatch.expected - base));
    } else {
      warnings.push_back(name + " is " + std::to_string(mismatch.found) + ", the counts give " +
                         (mismatch.expected != 0 ? std::to_string(mismatch.expected)
                                                 : std::string("no block within 32 bits")));
    }
    from = prnstat::NextField(mismatch.field);
  }
  return warnings;
}

}  // namespace

Json ExplainReply(const Bytes& reply, Form form, const Counts& counts) {
  // Must come before MakeRecord, which is not passed the counts.
  UseCounts(counts);
  const MadeRecord made = MakeRecord(reply, form);
  const std::int32_t result = made.result;
  Json document = {{"form", FormName(form)},
                   {"length", reply.size()},
                   {"counts", counts},
                   {"result", ResultJson(result)}};
  // Returns before anything below dereferences the record, which is used only after RESULT_OK.
  if (result != RESULT_OK) {
    document["meaning"] = ResultMeaning(result);
    document["failure"] = LocateFailure(reply, form, counts, result);
    return document;
  }
  const std::optional<ReplyMap> map = LearnMap(reply, form, counts);
  if (!map) return document;  // not reached: the reply was just accepted
  document["infoSize"] = map->block.size();
  const Json warnings = LayoutWarnings(*made.record);
  if (!warnings.empty()) document["warnings"] = warnings;
  document["runs"] = RunsJson(reply, *map, form);
  document["record"] = RecordJson(*made.record);
  return document;
}

}  // namespace statusdump
