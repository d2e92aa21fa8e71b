// Prints what the host header and prnstat.def say about the version, the
// exports and the result codes, and the kinds of line the checked module
// writes, one fact a line, for check_docs.py to hold the guide to:
//   version MAJOR MINOR PATCH TWEAK STRING
//   export NAME ORDINAL ARGUMENT_BYTES
//   result NAME VALUE MEANING
//   line ID|MEANING|ACTION
#include <cstdio>

#include "checked/line_kinds.h"
#include "prnstat.h"
#include "prnstat_export_rows.h"

int main() {
  std::printf("version %d %d %d %d %s\n", PRNSTAT_VERSION_MAJOR, PRNSTAT_VERSION_MINOR,
              PRNSTAT_VERSION_PATCH, PRNSTAT_VERSION_TWEAK, PRNSTAT_VERSION_STRING);
#define PRINT_EXPORT(name, ordinal, argumentBytes) \
  std::printf("export %s %d %d\n", #name, ordinal, argumentBytes);
  PRNSTAT_EXPORTS(PRINT_EXPORT)
#undef PRINT_EXPORT
#define PRINT_RESULT(code, meaning) std::printf("result %s %d %s\n", #code, code, meaning);
  PRNSTAT_RESULT_CODES(PRINT_RESULT)
#undef PRINT_RESULT
  for (const prnstat::checked::LineKindRow& row : prnstat::checked::kLineKinds) {
    std::printf("line %.*s|%.*s|%.*s\n", static_cast<int>(row.id.size()), row.id.data(),
                static_cast<int>(row.meaning.size()), row.meaning.data(),
                static_cast<int>(row.action.size()), row.action.data());
  }
  return 0;
}
