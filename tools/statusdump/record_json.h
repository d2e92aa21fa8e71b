// The decode document: one reply's form, length and result, and the record
// the module made of it, read through the record field table.
#pragma once

#include <cstdint>
#include <vector>

#include "decode.h"
#include "json.h"
#include "prnstat.h"

namespace statusdump {

// The record's number fields under their own names, then what each pointer
// field points to (detail record, name text, arrays), then the raised
// conditions.
Json RecordJson(const StatusInfo& record);

// One reply decoded with `counts`: form, length, result code and name, and
// the record when the module made one.
Json DecodeReply(const std::vector<std::uint8_t>& reply, Form form, const Counts& counts);

}  // namespace statusdump
