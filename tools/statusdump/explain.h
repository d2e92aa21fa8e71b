// statusdump explain: where each run of bytes of one reply lands in the
// record, learned from the module itself (see explain.cpp), and, for a reply
// the module refuses, the first check that fails and the byte that fails it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "report.h"

namespace statusdump {

using Counts = std::array<std::uint32_t, 3>;

// The explanation document of one reply: form, length, counts, result, and
// either "runs" (an accepted reply, every byte in order) or "failure" (a
// refused one).
Json ExplainReply(const std::vector<std::uint8_t>& reply, Form form, const Counts& counts);

// The human form of an ExplainReply document (with "file" added).
std::string RenderExplained(const Json& explained);

// A reply of `form` made of the form's fixed parts only (ZKR prefix and
// reply kind; packet signature bytes) and filler, cut to the shortest length
// the module takes. The module accepts it with counts it can carry.
std::vector<std::uint8_t> ReferenceReply(Form form);

}  // namespace statusdump
