// The human form of statusdump's documents: each rendered from the JSON
// document alone.
#pragma once

#include <string>

#include "json.h"

namespace statusdump {

// What DecodeDocument made of one reply, under the name of its file.
std::string RenderDecoded(const std::string& file, const Json& decoded);
// The TablesJson document.
std::string RenderTables(const Json& tables);
// An ExplainReply document with "file" added.
std::string RenderExplained(const Json& explained);

// What the text and the page (html.h) both write.
// The strings of `names`, `between` each two.
std::string Joined(const Json& names, const char* between = ", ");
// "run 1 pair 4", "run 1 pairs 2-3": where a run of an explain document lies
// in its hex run; empty for a run outside the hex runs.
std::string HexPairs(const Json& run);
// "zkr reply, 245 bytes", and ", counts 4,1,6" where the document gives
// counts: the start of every reply's summary line.
std::string ReplySummary(const Json& document);
// A run of an explain document as read: a ZKR run's text between `open` and
// `close`, a packet run's bytes in hex.
std::string RawText(const Json& run, const char* open, const char* close);

}  // namespace statusdump
