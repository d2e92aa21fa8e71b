// Prints what the host header and prnstat.def say about the version, the
// exports and the result codes, one fact a line, for check_docs.py to hold the
// guide to:
//   version MAJOR MINOR PATCH TWEAK STRING
//   export NAME ORDINAL ARGUMENT_BYTES
//   result NAME VALUE MEANING
#include <cstdio>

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
  return 0;
}
