// The decode document: one reply's form, length and result, and the record
// the module made of it, read through the record field table.
#pragma once

#include <cstdint>
#include <vector>

#include "json.h"
#include "module_record.h"
#include "prnstat.h"

namespace statusdump {

// The record's number fields under their own names, then what each pointer
// field points to (detail record, name text, arrays), then the raised
// conditions.
Json RecordJson(const StatusInfo& record);

// The decode command's document of one reply made a record with `counts`:
// form, length, result code and name, and the record when the module made
// one.
Json DecodeDocument(const std::vector<std::uint8_t>& reply, Form form, const Counts& counts);

}  // namespace statusdump
