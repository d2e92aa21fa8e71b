// Where a reply the module refuses fails: its first k+1 bytes are spliced
// over a reply the module accepts, built from the form's fixed parts only
// (ReferenceReply), and the smallest k that fails with the same result code
// is the failing position. The kind of byte at k (prefix, signature, hex
// digit and its pair number, field) comes from the learned map of that
// accepted reply; so does the length a form needs.
#pragma once

#include <cstdint>
#include <vector>

#include "decode.h"
#include "json.h"

namespace statusdump {

// A reply of `form` made of the form's fixed parts only (ZKR prefix and
// reply kind; packet signature bytes) and filler, cut to the shortest length
// the module takes. The module accepts it with counts it can carry.
std::vector<std::uint8_t> ReferenceReply(Form form);

// The first failing check of `reply`, which the module refused with `result`
// under `counts` (already set with UseCounts): "check", "description", and
// where known "offset", "byte", "text", "hexRun", "pair", "field"; or the
// length or counts the failure is down to.
Json LocateFailure(const std::vector<std::uint8_t>& reply, Form form, const Counts& counts,
                   std::int32_t result);

}  // namespace statusdump
