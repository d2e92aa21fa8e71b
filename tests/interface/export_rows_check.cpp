// The host header held against prnstat.def, where each export's name, ordinal
// and argument bytes are written once: every .def row has its
// PRNSTAT_ORDINAL_<name> with the same ordinal and a declaration and PFN_ type
// taking that many 32-bit arguments, and every ordinal constant of the header
// has its .def row. Checked when the host tests are compiled: a difference
// stops the build.
#include <cstddef>
#include <string_view>

#include "prnstat.h"
#include "prnstat_export_rows.h"

namespace prnstat::test {
namespace {

// Bytes a __stdcall callee pops: 4 for each argument.
template <typename Result, typename... Arguments>
constexpr std::size_t ArgumentBytes(Result(PRNSTAT_CALL*)(Arguments...)) {
  return 4 * sizeof...(Arguments);
}

#define PRNSTAT_CHECK_EXPORT_ROW(name, ordinal, argumentBytes)                        \
  static_assert(PRNSTAT_ORDINAL_##name == (ordinal),                                  \
                "PRNSTAT_ORDINAL_" #name " differs from its ordinal in prnstat.def"); \
  static_assert(ArgumentBytes(&::name) == (argumentBytes),                            \
                #name " is declared with other arguments than prnstat.def gives");    \
  static_assert(ArgumentBytes(PFN_##name{}) == (argumentBytes),                       \
                "PFN_" #name " takes other arguments than prnstat.def gives");
PRNSTAT_EXPORTS(PRNSTAT_CHECK_EXPORT_ROW)
#undef PRNSTAT_CHECK_EXPORT_ROW

#define PRNSTAT_NAME_OF_ROW(name, ordinal, argumentBytes) #name,
constexpr std::string_view kDefNames[] = {PRNSTAT_EXPORTS(PRNSTAT_NAME_OF_ROW)};
#undef PRNSTAT_NAME_OF_ROW

constexpr bool HasDefRow(std::string_view name) {
  for (const std::string_view row : kDefNames) {
    if (row == name) return true;
  }
  return false;
}

#define PRNSTAT_CHECK_HEADER_ORDINAL(name) \
  static_assert(HasDefRow(#name), "PRNSTAT_ORDINAL_" #name " has no row in prnstat.def");
PRNSTAT_HEADER_ORDINALS(PRNSTAT_CHECK_HEADER_ORDINAL)
#undef PRNSTAT_CHECK_HEADER_ORDINAL

}  // namespace
}  // namespace prnstat::test
