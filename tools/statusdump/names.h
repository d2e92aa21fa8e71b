// Names statusdump gives result codes and condition bits, and what each
// result code means.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "json.h"

namespace statusdump {

// A result code's name and meaning, both from the host header's
// PRNSTAT_RESULT_CODES list.
// "RESULT_OK", "ERR_BAD_REPLY", ...; "UNKNOWN" for any other value.
const char* ResultName(std::int32_t result);
// The header's one-line meaning; "unexpected result" for any other value.
const char* ResultMeaning(std::int32_t result);
// {"code": result, "name": ResultName(result)}, as every document gives a
// result.
Json ResultJson(std::int32_t result);

// Names of the condition bits set in `mask`, lowest bit first.
std::vector<std::string> ConditionNames(std::uint32_t mask);

}  // namespace statusdump
