// What statusdump reports: one document for a decoded reply and one for the
// model tables, both read through the module's exports and host header only.
// The human form is rendered from the same documents.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "prnstat.h"
#include "reply_input.h"

namespace statusdump {

using Json = nlohmann::ordered_json;

// The record's fields under their own names, its arrays, detail record, name
// text and raised conditions.
Json RecordJson(const StatusInfo& record);

// One reply: form, length, result code and name, and the record or the reason
// it was refused.
Json DecodeReply(const std::vector<std::uint8_t>& reply, Form form, std::uint32_t countA,
                 std::uint32_t countB, std::uint32_t countC);

// What GetOrvVersion answers for version types 1 to 4: text for the odd
// types, a number for the even ones.
Json OrvVersionsJson();

// ID values and strings, paper-size map, versions and the nine dependency
// tables.
Json TablesJson();

std::string RenderDecoded(const std::string& file, const Json& decoded);
std::string RenderTables(const Json& tables);

// Model text bytes as a JSON-safe string: each byte is its own code point.
std::string Latin1ToUtf8(const char* text);

}  // namespace statusdump
