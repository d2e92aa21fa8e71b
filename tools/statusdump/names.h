// Names statusdump gives result codes and condition bits.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace statusdump {

// "RESULT_OK", "ERR_BAD_REPLY", ...; "UNKNOWN" for any other value.
const char* ResultName(std::int32_t result);

// Names of the condition bits set in `mask`, lowest bit first.
std::vector<std::string> ConditionNames(std::uint32_t mask);

}  // namespace statusdump
