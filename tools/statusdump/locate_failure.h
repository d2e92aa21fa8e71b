// Where a reply the module refuses fails: its first k+1 bytes are spliced
// over a reply the module accepts, built from the form's fixed parts only
// (reference_reply.h), and the smallest k that fails with the same result code
// ends the failing bytes. Byte k is the failing position when the module
// holds it to a few values (a hex digit, a prefix letter, a signature byte).
// When most of its values pass, k only completes what another byte is held to
// (a packet's status code 16 needs detail state 2, in the byte before the
// code): the failing position is then the byte of 0 to k that the fewest of
// its values make the module accept. The kind of byte there (prefix,
// signature, hex digit and its pair number, field) comes from the learned map
// of that accepted reply; so does the length a form needs.
#pragma once

#include <cstdint>
#include <vector>

#include "json.h"
#include "module_record.h"

namespace statusdump {

// The first failing check of `reply`, which the module refused with `result`
// under `counts` (already set with UseCounts): "check", "description", and
// where known "offset", "byte", "text", "hexRun", "pair", "field"; or the
// length or counts the failure is down to.
Json LocateFailure(const std::vector<std::uint8_t>& reply, Form form, const Counts& counts,
                   std::int32_t result);

}  // namespace statusdump
