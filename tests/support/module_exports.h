// Every export of prnstat.def, found by name in a loaded module, each typed as
// the host header declares it.
#pragma once

#include <string>
#include <type_traits>

#include "prnstat.h"
#include "prnstat_export_rows.h"
#include "support/loaded_module.h"

namespace prnstat::test {

struct Exports {
#define PRNSTAT_EXPORT_MEMBER(name, ordinal, argumentBytes) decltype(&::name) name = nullptr;
  PRNSTAT_EXPORTS(PRNSTAT_EXPORT_MEMBER)
#undef PRNSTAT_EXPORT_MEMBER
};

// Finds each export by its plain name; the names it did not find, blank-separated.
inline std::string FindExports(const LoadedModule& module, Exports& exports) {
  std::string missing;
#define PRNSTAT_FIND_EXPORT(name, ordinal, argumentBytes)                             \
  exports.name = module.FindAs<std::remove_pointer_t<decltype(exports.name)>>(#name); \
  if (exports.name == nullptr) missing += " " #name;
  PRNSTAT_EXPORTS(PRNSTAT_FIND_EXPORT)
#undef PRNSTAT_FIND_EXPORT
  return missing;
}

}  // namespace prnstat::test
