// statusdump --version: the tool's version, what the module answers to
// GetOrvVersion, and the module file's own version.
#pragma once

#include <string>

namespace statusdump {

// Several lines, each ending in a newline.
std::string VersionText();

}  // namespace statusdump
