/*
 * Builds ordered JSON documents from what the module's exports answer, and renders text from those
 * documents alone. A reply goes from DecodeReply through CreateStatusInfo to RecordJson, which
 * copies the record's fields and areas, so the document outlives the record. TablesJson probes the
 * ID, paper-size and version exports and reads the dependency tables through row layouts chosen by
 * table id. The two Render functions look values up by key, so a key renamed where a document is
 * built must be renamed there too.
 */
#include "report.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <iomanip>
#include <sstream>

#include "names.h"

namespace statusdump {
namespace {

// Takes the record by reference because its own address is the base for the area; a by-value
// parameter would give the address of a copy. The caller picks T, and nothing here checks that it
// fits the area.
template <typename T, typename Field>
const T* AreaOf(const StatusInfo& record, Field field) {
  return static_cast<const T*>(PRNSTAT_ADDRESS(field, &record));
}

// digits is a minimum width: 42 with 4 digits gives 0x002A, and a longer value is written in full.
// setw holds for the next output only, so it has to come after the "0x".
std::string Hex(std::uint64_t value, int digits) {
  std::ostringstream out;
  out << "0x" << std::uppercase << std::hex << std::setw(digits) << std::setfill('0') << value;
  return out.str();
}

Json Result(std::int32_t code) {
  return Json{{"code", code}, {"name", ResultName(code)}};
}

// Starting from Json::array() makes a count of 0 give an empty array, where a default Json would
// be null. With that count items is not dereferenced.
Json LevelItems(const LevelItem* items, std::uint32_t count) {
  Json array = Json::array();
  for (std::uint32_t i = 0; i < count; ++i) {
    array.push_back({{"valid", items[i].valid},
                     {"index", items[i].index},
                     {"level", items[i].level},
                     {"state", items[i].state}});
  }
  return array;
}

Json ValueItems(const ValueItem* items, std::uint32_t count) {
  Json array = Json::array();
  for (std::uint32_t i = 0; i < count; ++i) {
    array.push_back({{"valid", items[i].valid},
                     {"notFirst", items[i].notFirst},
                     {"value", items[i].value},
                     {"code1", items[i].code1},
                     {"code2", items[i].code2},
                     {"code3", items[i].code3}});
  }
  return array;
}

// The rows of one dependency table as JSON objects, read through the row
// layouts of the host header.
template <typename Row, typename Fields>
Json Rows(const DependTableInfo& info, Fields fields) {
  const auto* rows = static_cast<const Row*>(
      PRNSTAT_ADDRESS(info.rows, reinterpret_cast<const void*>(&GetDependTableInfo)));
  Json array = Json::array();
  // rowSize is part of the condition so that a table whose rows differ in size from Row gives an
  // empty array rather than fields read at the wrong stride. DependTable still reports the table's
  // own rowCount, so the rows listed can be fewer than that.
  for (std::uint32_t i = 0; i < info.rowCount && info.rowSize == sizeof(Row); ++i) {
    array.push_back(fields(rows[i]));
  }
  return array;
}

Json TaggedCodes(const DependTableInfo& info) {
  return Rows<TaggedCodeEntry>(info, [](const TaggedCodeEntry& row) {
    return Json{{"kind", row.kind}, {"taggedCode", row.taggedCode}};
  });
}

// Json keeps insertion order, so the order of the keys here is the order of the columns
// RenderTables prints.
Json StatusEntries(const DependTableInfo& info) {
  return Rows<StatusEntry>(info, [](const StatusEntry& row) {
    return Json{{"keyType", row.keyType},           {"lowCode", row.lowCode},
                {"highCode", row.highCode},         {"groupSize", row.groupSize},
                {"entryFlags", row.entryFlags},     {"firstId", row.firstId},
                {"secondId", row.secondId},         {"subIndex", row.subIndex},
                {"auxIndex", row.auxIndex},         {"categoryId", row.categoryId},
                {"firstExtraId", row.firstExtraId}, {"secondExtraId", row.secondExtraId},
                {"extraFlags", row.extraFlags},     {"reserved1", row.reserved1},
                {"classNumber", row.classNumber},   {"markFlags", row.markFlags},
                {"reserved2", row.reserved2}};
  });
}

Json DependTableRows(const DependTableInfo& info) {
  switch (info.tableId) {
    case 1:
      return Rows<ClassEntry>(info, [](const ClassEntry& row) {
        return Json{
            {"key", row.key}, {"classNumber", row.classNumber}, {"classFlags", row.classFlags}};
      });
    case 2:
    case 7:
      return TaggedCodes(info);
    case 3:
      return Rows<SubIndexIdEntry>(info, [](const SubIndexIdEntry& row) {
        return Json{{"lowCode", row.lowCode},
                    {"subIndex", row.subIndex},
                    {"firstId", row.firstId},
                    {"secondId", row.secondId},
                    {"reserved", row.reserved}};
      });
    case 4:
    case 5:
    case 6:
      return StatusEntries(info);
    case 8:
      return Rows<NumberEntry>(info, [](const NumberEntry& row) {
        return Json{{"number", row.number}};
      });
    default:
      return Rows<ZeroEntry>(info, [](const ZeroEntry& row) {
        return Json{{"word0", row.words[0]}, {"word1", row.words[1]}};
      });
  }
}

Json DependTable(const DependTableInfo& info) {
  return {{"tableId", info.tableId},
          {"rowSize", info.rowSize},
          {"rowCount", info.rowCount},
          {"rows", DependTableRows(info)}};
}

// 0xFF gets a text as wide as the bar, 12 characters. Other levels fill one cell for each full
// ten: 57 gives 5 cells and 9 gives none. Values from 100 to 254 stop at 10 cells, since a larger
// count would make 10 - filled negative and its cast to size_t huge.
std::string Bar(std::uint8_t level) {
  if (level == 0xFF) return "[ no level ]";
  const int filled = level >= 100 ? 10 : level / 10;
  return "[" + std::string(static_cast<std::size_t>(filled), '#') +
         std::string(static_cast<std::size_t>(10 - filled), ' ') + "]";
}

// A hexDigits of 0 prints the value in decimal, a positive one in hex with at least that many
// digits: printerState 3 with 4 gives "printerState 0x0003". at() throws when the object lacks the
// name.
std::string Line(const Json& object, const std::vector<std::pair<const char*, int>>& fields) {
  std::string line;
  for (const auto& [name, hexDigits] : fields) {
    const std::uint64_t value = object.at(name).get<std::uint64_t>();
    line += std::string("  ") + name + " " +
            (hexDigits > 0 ? Hex(value, hexDigits) : std::to_string(value));
  }
  return line;
}

}  // namespace

std::string Latin1ToUtf8(const char* text) {
  std::string out;
  for (const char* p = text; *p != '\0'; ++p) {
    // Where char is signed, bytes from 0x80 up are negative and would pass the test below as
    // ASCII, so the byte is made unsigned first.
    const auto c = static_cast<unsigned char>(*p);
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else {
      // Code points 0x80 to 0xFF take two UTF-8 bytes: 0xE9 gives 0xC0 | 3 = 0xC3, then 0x80 |
      // 0x29 = 0xA9. Copied as it is, the byte could make the string invalid UTF-8, on which
      // dump() throws by default.
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// Each array's length comes from the record's own count. Both condition masks appear twice, as
// numbers and as lists of names, because RenderDecoded prints the numbers and matches the names.
Json RecordJson(const StatusInfo& r) {
  const auto* detail = AreaOf<StatusDetail>(r, r.detail);
  Json record = {
      {"infoSize", r.infoSize},
      {"infoVersion", r.infoVersion},
      {"auxFlag", r.auxFlag},
      {"printerState", r.printerState},
      {"statusCode", r.statusCode},
      {"subStatus", r.subStatus},
      {"statusFlags", r.statusFlags},
      {"alertBits", r.alertBits},
      {"counter1", r.counter1},
      {"counter2", r.counter2},
      {"level1", r.level1},
      {"level2", r.level2},
      {"countA", r.countA},
      {"countB", r.countB},
      {"extraValue", r.extraValue},
      {"countC", r.countC},
      {"conditionMask", r.conditionMask},
      {"errorConditionMask", r.errorConditionMask},
      {"detail",
       {{"code", detail->code},
        {"state", detail->state},
        {"value1", detail->value1},
        {"value2", detail->value2},
        {"extra", detail->extra},
        {"mark", detail->mark},
        {"bits", detail->bits}}},
      {"name", Latin1ToUtf8(AreaOf<char>(r, r.name))},
      {"itemsA", LevelItems(AreaOf<LevelItem>(r, r.itemsA), r.countA)},
      {"itemsB", LevelItems(AreaOf<LevelItem>(r, r.itemsB), r.countB)},
      {"itemsC", ValueItems(AreaOf<ValueItem>(r, r.itemsC), r.countC)},
      {"conditions", ConditionNames(r.conditionMask)},
      {"errorConditions", ConditionNames(r.errorConditionMask)},
  };
  return record;
}

Json DecodeReply(const std::vector<std::uint8_t>& reply, Form form, std::uint32_t countA,
                 std::uint32_t countB, std::uint32_t countC) {
  // CreateStatusInfo has no parameter for the counts, so they have to be set before it is called.
  SetBaseInfo(countA, countB, countC);
  StatusInfo* raw = nullptr;
  // An empty reply still has an address: the module reports its length, not
  // a missing buffer.
  static const std::uint8_t kNoBytes = 0;
  const std::uint8_t* bytes = reply.empty() ? &kNoBytes : reply.data();
  const std::int32_t result =
      CreateStatusInfo(&raw, bytes, static_cast<std::uint32_t>(reply.size()), 0,
                       form == Form::kZkr ? PRNSTAT_FORM_ZKR : PRNSTAT_FORM_PACKET);
  // The smart pointer takes the record over before any JSON is built, so an exception while
  // building cannot skip its release.
  const prnstat::StatusInfoPtr record(raw);
  Json decoded = {{"form", FormName(form)}, {"length", reply.size()}, {"result", Result(result)}};
  // The key depends on whether a record was made, not on the result code, and RenderDecoded tests
  // for the key.
  if (record) decoded["record"] = RecordJson(*record);
  return decoded;
}

// The IDs the tables document asks GetIDValue and GetIDString about. The
// module's ID rows are 0 (which ends each table), 1 and 21 to 23: the range
// holds them with room on both sides, so that a row added near them shows too.
constexpr std::int32_t kFirstProbedId = -16;
constexpr std::int32_t kLastProbedId = 1024;

Json OrvVersionsJson() {
  Json versions = Json::array();
  for (std::int32_t type = 1; type <= 4; ++type) {
    // Zeroed anew for each type: four bytes hold the number, and the fifth keeps a text of up to
    // four characters terminated. A call that writes nothing gives an empty text or 0.
    std::array<std::uint8_t, 5> buffer{};
    GetOrvVersion(buffer.data(), static_cast<std::int32_t>(buffer.size()), type);
    Json version = {{"versionType", type}};
    if (type % 2 == 1) {
      version["text"] = std::string(reinterpret_cast<const char*>(buffer.data()));
    } else {
      std::uint32_t number = 0;
      std::memcpy(&number, buffer.data(), sizeof number);
      version["number"] = number;
    }
    versions.push_back(version);
  }
  return versions;
}

Json TablesJson() {
  Json idValues = Json::array(), idStrings = Json::array();
  for (std::int32_t id = kFirstProbedId; id <= kLastProbedId; ++id) {
    std::int32_t value = 0;
    if (GetIDValue(id, &value) == RESULT_OK) idValues.push_back({{"id", id}, {"value", value}});
    std::array<char, 256> text{};
    if (GetIDString(id, text.data(), static_cast<std::int32_t>(text.size())) >= 0) {
      idStrings.push_back({{"id", id}, {"text", Latin1ToUtf8(text.data())}});
    }
  }
  std::int32_t defaultResource = 0;
  // -1 lies outside the codes probed below, and its answer serves as the default that they are
  // compared with.
  GetPaperSzResourceID(-1, &defaultResource);
  Json paperSizes = Json::array();
  for (std::int32_t code = 0; code < 256; ++code) {
    std::int32_t resource = 0;
    GetPaperSzResourceID(code, &resource);
    if (resource != defaultResource) {
      paperSizes.push_back({{"paperSize", code}, {"resourceID", resource}});
    }
  }
  std::array<DependTableInfo, 9> infos{};
  std::int32_t needed = 0;
  const std::int32_t count =
      GetDependTableInfo(-1, infos.data(), static_cast<std::int32_t>(sizeof infos), &needed);
  Json tables = Json::array();
  for (std::int32_t i = 0; i < count; ++i) tables.push_back(DependTable(infos[i]));
  return {{"idValues", idValues},
          {"idStrings", idStrings},
          {"defaultPaperSzResourceID", defaultResource},
          {"paperSizes", paperSizes},
          {"versions", OrvVersionsJson()},
          {"dependencyTables", tables}};
}

std::string RenderDecoded(const std::string& file, const Json& decoded) {
  std::ostringstream out;
  out << file << ": " << decoded["form"].get<std::string>() << " reply, "
      << decoded["length"].get<std::size_t>()
      << " bytes: " << decoded["result"]["name"].get<std::string>() << "\n";
  // operator[] on a const Json must not be given a missing key, so a reply without a record ends
  // here with its first line only.
  if (!decoded.contains("record")) return out.str();
  const Json& r = decoded["record"];
  out << "  header "
      << Line(r, {{"infoSize", 0},
                  {"infoVersion", 0},
                  {"auxFlag", 0},
                  {"printerState", 4},
                  {"statusCode", 0},
                  {"subStatus", 4}})
      << "\n";
  out << "         "
      << Line(r, {{"statusFlags", 4},
                  {"alertBits", 4},
                  {"counter1", 0},
                  {"counter2", 0},
                  {"level1", 0},
                  {"level2", 0},
                  {"extraValue", 0}})
      << "\n";
  out << "  detail "
      << Line(r["detail"], {{"code", 2},
                            {"state", 2},
                            {"value1", 0},
                            {"value2", 0},
                            {"extra", 2},
                            {"mark", 0},
                            {"bits", 8}})
      << "\n";
  out << "  name   \"" << r["name"].get<std::string>() << "\"\n";
  for (const char* array : {"itemsA", "itemsB"}) {
    out << "  " << array << " (" << r[array].size() << ")\n";
    for (const Json& item : r[array]) {
      // A uint8_t would be streamed as a character, hence int{level} below; Bar takes the byte
      // itself to recognise 0xFF.
      const auto level = item["level"].get<std::uint8_t>();
      out << "    #" << item["index"].get<int>() << " " << Bar(level) << " level " << std::setw(3)
          << int{level} << "  state " << item["state"].get<int>()
          << (item["valid"].get<int>() != 0 ? "" : "  (no level)") << "\n";
    }
  }
  out << "  itemsC (" << r["itemsC"].size() << ")\n";
  for (const Json& item : r["itemsC"]) {
    out << "    value " << std::setw(4) << item["value"].get<int>() << "  codes "
        << Hex(item["code1"].get<std::uint8_t>(), 2) << " "
        << Hex(item["code2"].get<std::uint8_t>(), 2) << " "
        << Hex(item["code3"].get<std::uint8_t>(), 2)
        << (item["valid"].get<int>() != 0 ? "" : "  (no value)") << "\n";
  }
  out << "  conditions " << Hex(r["conditionMask"].get<std::uint32_t>(), 8) << ", errors "
      << Hex(r["errorConditionMask"].get<std::uint32_t>(), 8) << "\n";
  const Json& errors = r["errorConditions"];
  for (const Json& name : r["conditions"]) {
    // Errors are marked by looking the name up in the other list. A name found only in
    // errorConditions gets no line of its own and shows only in the error mask above.
    const bool isError = std::find(errors.begin(), errors.end(), name) != errors.end();
    out << "    " << name.get<std::string>() << (isError ? "  [error]" : "") << "\n";
  }
  return out.str();
}

std::string RenderTables(const Json& t) {
  std::ostringstream out;
  out << "ID values:";
  // Streaming a Json value writes it as JSON, so the ID texts below come out quoted and escaped,
  // while get<std::string>() gives the bare text for the versions.
  for (const Json& v : t["idValues"]) out << "  " << v["id"] << "=" << v["value"];
  out << "\nID strings:";
  for (const Json& v : t["idStrings"]) out << "  " << v["id"] << "=" << v["text"];
  out << "\nPaper sizes (others: " << t["defaultPaperSzResourceID"] << "):";
  int column = 0;
  for (const Json& p : t["paperSizes"]) {
    // A line break comes before entries 0, 8, 16 and so on, so 9 entries take two lines.
    out << (column++ % 8 == 0 ? "\n  " : "  ") << std::setw(3) << p["paperSize"].get<int>()
        << " -> " << p["resourceID"];
  }
  out << "\nVersions:";
  for (const Json& v : t["versions"]) {
    out << "  type " << v["versionType"] << " = "
        << (v.contains("text") ? v["text"].get<std::string>()
                               : Hex(v["number"].get<std::uint32_t>(), 8));
  }
  out << "\n";
  for (const Json& table : t["dependencyTables"]) {
    out << "Dependency table " << table["tableId"] << ": " << table["rowCount"] << " rows of "
        << table["rowSize"] << " bytes\n";
    // The column names are the keys of the first row, so a table without rows prints its summary
    // line only.
    bool header = true;
    for (const Json& row : table["rows"]) {
      if (header) {
        out << "   ";
        for (const auto& field : row.items()) out << " " << std::setw(12) << field.key();
        out << "\n";
        header = false;
      }
      out << "   ";
      // dump() is needed for the padding: setw in front of a Json value sets the indentation of
      // its pretty-printing, whereas in front of a string it sets the width.
      for (const auto& field : row.items()) out << " " << std::setw(12) << field.value().dump();
      out << "\n";
    }
  }
  return out.str();
}

}  // namespace statusdump
