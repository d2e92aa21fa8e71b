#include "tables_json.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <string>

#if defined(_WIN32)
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#endif

#include "byte_text.h"
#include "prnstat.h"

namespace statusdump {
namespace {

// The IDs the tables document asks GetIDValue and GetIDString about. The
// module's ID rows are 0 (which ends each table), 1 and 21 to 23: the range
// holds them with room on both sides, so that a row added near them shows too.
constexpr std::int32_t kFirstProbedId = -16;
constexpr std::int32_t kLastProbedId = 1024;

// Table rows lie in the module: an address in its image anchors theirs. On
// Windows that is the module's handle: this program takes the exports through
// the import library, and there the address of an export is the program's
// own stub for it, which on x64 may lie far from the module.
const void* TableAnchor() {
#if defined(_WIN32)
  return GetModuleHandleW(L"prnstat.dll");
#else
  return reinterpret_cast<const void*>(&GetDependTableInfo);
#endif
}

// The rows of one dependency table as JSON objects, read through the row
// layouts of the host header.
template <typename Row, typename Fields>
Json Rows(const DependTableInfo& info, Fields fields) {
  const auto* rows = static_cast<const Row*>(PRNSTAT_ADDRESS(info.rows, TableAnchor()));
  Json array = Json::array();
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
    case PRNSTAT_TABLE_CLASSES:
      return Rows<ClassEntry>(info, [](const ClassEntry& row) {
        return Json{
            {"key", row.key}, {"classNumber", row.classNumber}, {"classFlags", row.classFlags}};
      });
    case PRNSTAT_TABLE_TAGGED_CODES:
    case PRNSTAT_TABLE_MORE_TAGGED_CODES:
      return TaggedCodes(info);
    case PRNSTAT_TABLE_SUB_INDEX_IDS:
      return Rows<SubIndexIdEntry>(info, [](const SubIndexIdEntry& row) {
        return Json{{"lowCode", row.lowCode},
                    {"subIndex", row.subIndex},
                    {"firstId", row.firstId},
                    {"secondId", row.secondId},
                    {"reserved", row.reserved}};
      });
    case PRNSTAT_TABLE_STATUS_CODES:
    case PRNSTAT_TABLE_STATUS_SUB_INDEXES:
    case PRNSTAT_TABLE_KEYLESS_ENTRY:
      return StatusEntries(info);
    case PRNSTAT_TABLE_NUMBER:
      return Rows<NumberEntry>(info, [](const NumberEntry& row) {
        return Json{{"number", row.number}};
      });
    default:  // PRNSTAT_TABLE_ZERO_ROW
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

}  // namespace

Json OrvVersionsJson() {
  Json versions = Json::array();
  for (std::int32_t type = 1; type <= 4; ++type) {
    std::array<std::uint8_t, 5> buffer{};
    GetOrvVersion(buffer.data(), static_cast<std::int32_t>(buffer.size()), type);
    Json version = {{"versionType", type}};
    // An entry gets either "text" or "number", so a reader can tell the kind by which key is
    // present.
    if (type % 2 == 1) {
      version["text"] = std::string(reinterpret_cast<const char*>(buffer.data()));
    } else {
      std::uint32_t number = 0;
      // Copied bytewise because the buffer need not be aligned for a uint32_t; the number is read
      // in the host's byte order.
      std::memcpy(&number, buffer.data(), sizeof number);
      version["number"] = number;
    }
    versions.push_back(version);
  }
  return versions;
}

Json TablesJson() {
  Json idValues = Json::array(), idStrings = Json::array();
  // Both ends are included, so 1041 ids are asked, and an id without an answer leaves no entry.
  for (std::int32_t id = kFirstProbedId; id <= kLastProbedId; ++id) {
    std::int32_t value = 0;
    if (GetIDValue(id, &value) == RESULT_OK) idValues.push_back({{"id", id}, {"value", value}});
    std::array<char, 256> text{};
    // Here a result from 0 up counts as an answer, while GetIDValue above must return exactly
    // RESULT_OK.
    if (GetIDString(id, text.data(), static_cast<std::int32_t>(text.size())) >= 0) {
      idStrings.push_back({{"id", id}, {"text", Latin1ToUtf8(text.data())}});
    }
  }
  std::int32_t defaultResource = 0;
  // The answer for -1, a code outside 0 to 255, is taken as the default. Codes with that same
  // resource are left out below, so a reader must apply the default to a code that is not listed.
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
  // The buffer size is passed in bytes, not entries, while the return value is used as the number
  // of entries to read. A negative return leaves the list of tables empty.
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

}  // namespace statusdump
