// A reply the module accepts, made of a form's fixed parts only: what
// locating a failure splices a refused reply over.
#pragma once

#include <cstdint>
#include <vector>

#include "module_record.h"

namespace statusdump {

// A reply of `form` made of the form's fixed parts only (ZKR prefix and
// reply kind; packet signature bytes) and filler, cut to the shortest length
// the module takes. The module accepts it with counts it can carry.
std::vector<std::uint8_t> ReferenceReply(Form form);

}  // namespace statusdump
