/* A C host of the module: includes only prnstat.h (beside the sample replies
 * it decodes), checks the layouts a host reads, and uses every export as a
 * host does, reading every pointer field through PRNSTAT_ADDRESS as the
 * header asks of a 64-bit host (on a 32-bit one it is the field itself).
 * Built for every target. Prints "N passed, N failed". */
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include "c_host_replies.h" /* made from samples/ by the build */
#include "prnstat.h"

#if defined(_WIN32)
#include <windows.h>
/* Table rows lie in the module: its handle anchors their addresses. (The
 * address of an export taken in a host linked with the import library is
 * the host's own stub for it, which may lie far from the module.) */
static const void* ModuleAnchor(void) {
  return (const void*)GetModuleHandleA("prnstat.dll");
}
#else
static const void* ModuleAnchor(void) {
  return (const void*)(uintptr_t)&GetDependTableInfo;
}
#endif

_Static_assert(sizeof(StatusInfo) == 204, "StatusInfo header");
_Static_assert(offsetof(StatusInfo, itemsC) == 64, "StatusInfo.itemsC");
_Static_assert(offsetof(DependTableInfo, rows) == 16, "DependTableInfo.rows");

static int passed;
static int failed;

/* A failed check is counted and printed but does not end the run, so main itself has to guard the
   pointers that a failed call may leave NULL. */
static void Check(int condition, const char* what) {
  if (condition) {
    ++passed;
  } else {
    ++failed;
    printf("FAILED: %s\n", what);
  }
}

int main(void) {
  StatusInfo* record = NULL;
  StatusInfo* copy = NULL;
  StatusInfo* jam = NULL;
  DependTableInfo infos[9];
  int32_t needed = 0;
  int32_t value = 0;
  char version[5];

  Check(SetBaseInfo(4, 1, 6) == RESULT_OK, "SetBaseInfo");
  Check(CreateStatusInfo(&record, kLowEmptyReply, sizeof kLowEmptyReply, 0, PRNSTAT_FORM_ZKR) ==
            RESULT_OK,
        "CreateStatusInfo");
  if (record != NULL) {
    Check(record->infoSize == 353, "infoSize");
    const LevelItem* itemsA = (const LevelItem*)PRNSTAT_ADDRESS(record->itemsA, record);
    const char* name = (const char*)PRNSTAT_ADDRESS(record->name, record);
    Check((const unsigned char*)itemsA == (unsigned char*)record + 204, "itemsA address");
    Check((const unsigned char*)name == (unsigned char*)record + 288, "name address");
    Check(itemsA[0].level == 8 && itemsA[2].level == 55 && itemsA[3].level == 0xFF,
          "array A levels");
    Check(strcmp(name, "Office Printer 2") == 0, "name text");
    Check(CloneStatusInfo(&copy, record) == RESULT_OK, "CloneStatusInfo");
    Check(CopyConsumeData(record, copy) == RESULT_OK, "CopyConsumeData");
    Check(DeleteStatusInfo(record) == RESULT_OK, "DeleteStatusInfo");
    if (copy != NULL) {
      Check(strcmp((const char*)PRNSTAT_ADDRESS(copy->name, copy), "Office Printer 2") == 0,
            "clone name");
      Check(DeleteStatusInfo(copy) == RESULT_OK, "DeleteStatusInfo copy");
    }
  }
  /* Status code 4028 with alert bit 0: group2-member1 (bit 8) as an error. */
  Check(CreateStatusInfo(&jam, kPaperJamReply, sizeof kPaperJamReply, 0, PRNSTAT_FORM_ZKR) ==
                RESULT_OK &&
            jam != NULL && jam->statusCode == 4028 && jam->errorConditionMask == 0x100,
        "classification");
  if (jam != NULL) Check(DeleteStatusInfo(jam) == RESULT_OK, "DeleteStatusInfo paper jam");
  Check(CreateStatusInfo(&record, kLowEmptyReply, sizeof kLowEmptyReply - 1, 0, PRNSTAT_FORM_ZKR) ==
                ERR_BAD_SIZE &&
            record == NULL,
        "short reply");

  Check(GetDependTableInfo(-1, infos, 0, &needed) == ERR_BUFFER_TOO_SMALL && needed == 180,
        "needed size");
  Check(GetDependTableInfo(-1, infos, sizeof infos, &needed) == 9, "all tables");
  Check(((const StatusEntry*)PRNSTAT_ADDRESS(infos[3].rows, ModuleAnchor()))[0].lowCode == 1000,
        "table 4 row 0");
  Check(*(const uint32_t*)PRNSTAT_ADDRESS(infos[7].rows, ModuleAnchor()) == 4, "table 8");
  Check(GetIDValue(1, &value) == RESULT_OK && value == 6010, "GetIDValue");
  Check(GetIDString(0, version, sizeof version) == 0 && version[0] == 0, "GetIDString");
  Check(GetPaperSzResourceID(13, &value) == RESULT_OK && value == 1501, "GetPaperSzResourceID");
  Check(GetOrvVersion(version, sizeof version, 3) == RESULT_OK && strcmp(version, "1.00") == 0,
        "GetOrvVersion");
  Check(ExecDependProc(0, 0, 0, 0, 0) == ERR_BAD_PARAM, "ExecDependProc");

  printf("%d passed, %d failed\n", passed, failed);
  return failed == 0 ? 0 : 1;
}
