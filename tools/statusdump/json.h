// The JSON type of statusdump's documents: members keep the order they are
// written in.
#pragma once

#include <nlohmann/json.hpp>

namespace statusdump {

using Json = nlohmann::ordered_json;

}  // namespace statusdump
