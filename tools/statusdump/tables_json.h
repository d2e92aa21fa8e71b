// The tables document: what the module answers about its model, read
// through its exports and the host header's row layouts.
#pragma once

#include "json.h"

namespace statusdump {

// What GetOrvVersion answers for version types 1 to 4: text for the odd
// types, a number for the even ones.
Json OrvVersionsJson();

// ID values and strings, paper-size map, versions and the nine dependency
// tables.
Json TablesJson();

}  // namespace statusdump
