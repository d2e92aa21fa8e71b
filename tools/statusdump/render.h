// The human form of statusdump's documents: each rendered from the JSON
// document alone.
#pragma once

#include <string>

#include "json.h"

namespace statusdump {

// A DecodeReply document, under the name of its file.
std::string RenderDecoded(const std::string& file, const Json& decoded);
// The TablesJson document.
std::string RenderTables(const Json& tables);
// An ExplainReply document with "file" added.
std::string RenderExplained(const Json& explained);

}  // namespace statusdump
