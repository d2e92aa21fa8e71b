/* Compiled, never run: prnstat.h alone under each C compiler and mode the
 * tests name; its layout checks run as it is read. With
 * PRNSTAT_EXPECT_LAYOUT_ERROR one check that must fail is added, to show the
 * checks of that mode stop a build. */
#include "prnstat.h"

#if defined(PRNSTAT_EXPECT_LAYOUT_ERROR)
PRNSTAT_CHECK_SIZE(StatusInfo, 200);
#endif

/* A host's use of both forms of an export. */
PFN_CreateStatusInfo prnstat_header_check(void);
PFN_CreateStatusInfo prnstat_header_check(void) {
  return &CreateStatusInfo;
}
