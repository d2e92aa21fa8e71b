/*
 * Writes the decode, tables and explain documents as aligned text. The renderers take their values
 * from the JSON alone; the field tables add only order, hex display and area shape, so a document
 * must hold a key for each number and pointer row. Optional keys such as "record", "failure" or
 * "decoded" choose which parts are written. Column widths are set on the streams, and several
 * steps exist only to keep that padding right.
 */
#include "render.h"

#include <algorithm>
#include <cstdint>
#include <iomanip>
#include <span>
#include <sstream>
#include <utility>
#include <vector>

#include "byte_text.h"
#include "record_fields.h"

namespace statusdump {
namespace {

// One '#' for each full ten: 47 gives 4 and 6 blanks, and 100 to 254 give a full bar. 0xFF must be
// tested first or it would look full. Its text is 12 characters wide like the bars, so the columns
// after it stay aligned.
std::string Bar(std::uint8_t level) {
  if (level == 0xFF) return "[ no level ]";
  const int filled = level >= 100 ? 10 : level / 10;
  return "[" + std::string(static_cast<std::size_t>(filled), '#') +
         std::string(static_cast<std::size_t>(10 - filled), ' ') + "]";
}

// "name value" for each number field of `fields`, in the table's order, in
// hex where the table says; `wrap` after every kPerLine of them.
template <typename Row>
std::string Numbers(const Json& object, std::span<const Row> fields, const char* wrap) {
  constexpr int kPerLine = 7;
  std::string line;
  int count = 0;
  for (const Field& field : fields) {
    if (field.kind != FieldKind::kNumber) continue;
    // The separator goes before a field, so none trails the last one. With 7 on a line, the eighth
    // field is the first to follow `wrap`.
    if (count > 0) line += count % kPerLine == 0 ? wrap : "  ";
    ++count;
    const auto value = object.at(std::string(field.name)).get<std::uint64_t>();
    // Two hex digits for each byte of the field, so a 4-byte field shows 8.
    line += std::string(field.name) + " " +
            (field.shownInHex ? HexNumber(value, static_cast<int>(2 * field.width))
                              : std::to_string(value));
  }
  return line;
}

// One element of an item array: a level with its bar, or a value with its
// codes.
std::string ItemLine(const Json& item) {
  std::ostringstream out;
  // The key decides the kind of item: only level items have "level".
  if (item.contains("level")) {
    // Read as a byte for Bar, then widened by int{level} below, since a stream would print a
    // uint8_t as a character.
    const auto level = item["level"].get<std::uint8_t>();
    out << "#" << item["index"].get<int>() << " " << Bar(level) << " level " << std::setw(3)
        << int{level} << "  state " << item["state"].get<int>()
        << (item["valid"].get<int>() != 0 ? "" : "  (no level)");
  } else {
    out << "value " << std::setw(4) << item["value"].get<int>() << "  codes "
        << HexNumber(item["code1"].get<std::uint8_t>(), 2) << " "
        << HexNumber(item["code2"].get<std::uint8_t>(), 2) << " "
        << HexNumber(item["code3"].get<std::uint8_t>(), 2)
        << (item["valid"].get<int>() != 0 ? "" : "  (no value)");
  }
  return out.str();
}

// The dots count towards the width: 30 characters at width 24 become 21 and "...". `width` must be
// at least 3, or the subtraction wraps.
std::string Shorten(const std::string& text, std::size_t width) {
  return text.size() <= width ? text : text.substr(0, width - 3) + "...";
}

// Strings get plain quotes around their text as it stands, where dump would also escape characters
// inside it.
std::string ValueText(const Json& value) {
  return value.is_string() ? "\"" + value.get<std::string>() + "\"" : value.dump();
}

}  // namespace

std::string Joined(const Json& names, const char* between) {
  std::string out;
  for (const Json& name : names) out += (out.empty() ? "" : between) + name.get<std::string>();
  return out;
}

std::string HexPairs(const Json& run) {
  if (!run.contains("hexRun")) return "";
  const Json& pairs = run["pairs"];
  return "run " + run["hexRun"].dump() +
         (pairs[0] == pairs[1] ? " pair " + pairs[0].dump()
                               : " pairs " + pairs[0].dump() + "-" + pairs[1].dump());
}

// The form is fetched as a string because streaming the JSON value would print it in quotes.
// DecodeDocument writes no "counts", so its summary ends at the length.
std::string ReplySummary(const Json& document) {
  std::ostringstream out;
  out << document["form"].get<std::string>() << " reply, " << document["length"] << " bytes";
  if (document.contains("counts")) {
    const Json& counts = document["counts"];
    out << ", counts " << counts[0] << "," << counts[1] << "," << counts[2];
  }
  return out.str();
}

// A run must carry "text" or "bytes"; "text" wins if both are there.
std::string RawText(const Json& run, const char* open, const char* close) {
  return run.contains("text") ? open + run["text"].get<std::string>() + close
                              : run["bytes"].get<std::string>();
}

std::string RenderDecoded(const std::string& file, const Json& decoded) {
  std::ostringstream out;
  out << file << ": " << ReplySummary(decoded) << ": "
      << decoded["result"]["name"].get<std::string>() << "\n";
  if (!decoded.contains("record")) return out.str();
  const Json& r = decoded["record"];
  // The header's numbers in record order, then each area in record order.
  out << "  header " << Numbers(r, RecordFields(), "\n         ") << "\n";
  for (const RecordField& field : RecordFields()) {
    if (field.kind != FieldKind::kPointer) continue;
    const std::string name(field.name);
    const Json& area = r[name];
    switch (field.area.shape) {
      case AreaShape::kOne:
        // Width 6 fits "detail" and lines up "name" with it. std::left stays in force on a stream,
        // so std::right puts the default back. The nine blanks after a wrap match the width of "
        // detail ".
        out << "  " << std::left << std::setw(6) << name << std::right << " "
            << Numbers(area, field.area.element, "\n         ") << "\n";
        break;
      case AreaShape::kText:
        out << "  " << std::left << std::setw(6) << name << std::right << " \""
            << area.get<std::string>() << "\"\n";
        break;
      case AreaShape::kArray:
        out << "  " << name << " (" << area.size() << ")\n";
        for (const Json& item : area) out << "    " << ItemLine(item) << "\n";
        break;
      case AreaShape::kNone:
        break;
    }
  }
  out << "  conditions\n";
  const Json& errors = r["errorConditions"];
  for (const Json& name : r["conditions"]) {
    // Errors are a mark on the list of conditions, so a name found only in "errorConditions" is
    // not printed.
    const bool isError = std::find(errors.begin(), errors.end(), name) != errors.end();
    out << "    " << name.get<std::string>() << (isError ? "  [error]" : "") << "\n";
  }
  return out.str();
}

std::string RenderTables(const Json& t) {
  std::ostringstream out;
  out << "ID values:";
  // JSON values streamed directly keep their JSON form, so strings here and below appear in
  // quotes.
  for (const Json& v : t["idValues"]) out << "  " << v["id"] << "=" << v["value"];
  out << "\nID strings:";
  for (const Json& v : t["idStrings"]) out << "  " << v["id"] << "=" << v["text"];
  out << "\nPaper sizes (others: " << t["defaultPaperSzResourceID"] << "):";
  int column = 0;
  for (const Json& p : t["paperSizes"]) {
    // Starts a new line before the first, ninth and seventeenth size, and so on, giving eight to a
    // line.
    out << (column++ % 8 == 0 ? "\n  " : "  ") << std::setw(3) << p["paperSize"].get<int>()
        << " -> " << p["resourceID"];
  }
  out << "\nVersions:";
  for (const Json& v : t["versions"]) {
    out << "  type " << v["versionType"] << " = "
        << (v.contains("text") ? v["text"].get<std::string>()
                               : HexNumber(v["number"].get<std::uint32_t>(), 8));
  }
  out << "\n";
  for (const Json& table : t["dependencyTables"]) {
    out << "Dependency table " << table["tableId"] << ": " << table["rowCount"] << " rows of "
        << table["rowSize"] << " bytes\n";
    // The column heads are the keys of the first row. Later rows print values alone, so they must
    // have the same keys in the same order, and a table without rows shows just its title line.
    bool header = true;
    for (const Json& row : table["rows"]) {
      if (header) {
        out << "   ";
        for (const auto& field : row.items()) out << " " << std::setw(12) << field.key();
        out << "\n";
        header = false;
      }
      out << "   ";
      // dump gives a string that setw can pad; a JSON value streamed directly would take the width
      // as its indentation.
      for (const auto& field : row.items()) out << " " << std::setw(12) << field.value().dump();
      out << "\n";
    }
  }
  return out.str();
}

std::string RenderExplained(const Json& e) {
  std::ostringstream out;
  out << e["file"].get<std::string>() << ": " << ReplySummary(e) << ": "
      << e["result"]["name"].get<std::string>() << " (" << e["result"]["code"] << ")\n";
  // A failure ends the text here, so such a document needs "meaning" but no "runs".
  if (e.contains("failure")) {
    const Json& failure = e["failure"];
    out << "  " << e["meaning"].get<std::string>() << "\n";
    out << "  first failing check: " << failure["check"].get<std::string>() << "\n";
    out << "  " << failure["description"].get<std::string>() << "\n";
    return out.str();
  }
  // A missing key yields an empty array, and the loop does nothing.
  for (const Json& warning : e.value("warnings", Json::array())) {
    out << "  warning: " << warning.get<std::string>() << "\n";
  }
  for (const Json& run : e["runs"]) {
    // Built as one string first, because setw pads only the next item written: set on the line
    // itself, it would pad the first number and not the whole "12-15".
    std::ostringstream range;
    range << run["first"] << "-" << run["last"];
    const std::string raw = RawText(run, "\"", "\"");
    std::string what = HexPairs(run);
    if (!what.empty()) what += ": ";
    what += run["role"].get<std::string>();
    std::ostringstream line;
    // The raw text is shortened to its column but `what` is not, so a long role pushes the rest of
    // its line to the right.
    line << "  " << std::left << std::setw(9) << range.str() << " " << std::setw(24)
         << Shorten(raw, 24) << " " << std::setw(36) << what;
    if (run.contains("decoded")) {
      line << " = " << std::setw(12) << Shorten(run["decoded"].get<std::string>(), 12);
    }
    // The first field gets the arrow and later ones a comma, as in " -> statusCode 5, level1 80".
    // A run that sets no field leaves this empty.
    std::string lands;
    for (const Json& field : run.value("fields", Json::array())) {
      lands += (lands.empty() ? " -> " : ", ") + field["field"].get<std::string>() + " " +
               ValueText(field["value"]);
    }
    line << lands;
    if (run.contains("alsoAffects")) line << "; also affects " << Joined(run["alsoAffects"]);
    if (run.contains("refusedWith")) line << "; refused: " << Joined(run["refusedWith"]);
    std::string text = line.str();
    // Removes the blanks that padding leaves when nothing follows the last column. The line holds
    // at least the range, so a last non-blank character is found.
    text.erase(text.find_last_not_of(' ') + 1);
    out << text << "\n";
  }
  return out.str();
}

}  // namespace statusdump
