// statusdump explain: the document that walks one reply in order and says,
// for each run of bytes, what it is and where it lands in the record (from
// the map learned of the module, reply_map.h); for a reply the module
// refuses, the first check that fails and the byte that fails it
// (locate_failure.h).
#pragma once

#include <cstdint>
#include <vector>

#include "json.h"
#include "module_record.h"

namespace statusdump {

// The explanation document of one reply: form, length, counts, result, and
// either "runs" (an accepted reply, every byte in order) and "record"
// (RecordJson of the record that gave the result), or "failure" (a refused
// one). The page renders it as it is; explain --json leaves "record" out.
Json ExplainReply(const std::vector<std::uint8_t>& reply, Form form, const Counts& counts);

}  // namespace statusdump
