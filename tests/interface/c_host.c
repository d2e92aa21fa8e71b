/* A C host of the module: includes only prnstat.h (beside the sample replies
 * it decodes), checks the layouts a 32-bit host reads, and uses every export
 * as a host does. Built for both 32-bit targets; run on linux32. Prints
 * "N passed, N failed". */
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include "c_host_replies.h" /* made from samples/ by the build */
#include "prnstat.h"

/* These assertions stop the build when the compiler's layout differs from the offsets main relies
   on, such as arrays behind a 204-byte header. */
_Static_assert(sizeof(void*) == 4, "a host of this module is a 32-bit program");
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
    /* Array A starts where the 204-byte header ends and the name 84 bytes after that, both inside
       the 353 bytes that infoSize gives. */
    Check((unsigned char*)record->itemsA == (unsigned char*)record + 204, "itemsA address");
    Check((unsigned char*)record->name == (unsigned char*)record + 288, "name address");
    Check(record->itemsA[0].level == 8 && record->itemsA[2].level == 55 &&
              record->itemsA[3].level == 0xFF,
          "array A levels");
    Check(strcmp(record->name, "Office Printer 2") == 0, "name text");
    Check(CloneStatusInfo(&copy, record) == RESULT_OK, "CloneStatusInfo");
    Check(CopyConsumeData(record, copy) == RESULT_OK, "CopyConsumeData");
    Check(DeleteStatusInfo(record) == RESULT_OK, "DeleteStatusInfo");
    if (copy != NULL) {
      /* The source record is already released here, so the clone has to hold its own name text. */
      Check(strcmp(copy->name, "Office Printer 2") == 0, "clone name");
      Check(DeleteStatusInfo(copy) == RESULT_OK, "DeleteStatusInfo copy");
    }
  }
  /* Status code 4028 with alert bit 0: group2-member1 (bit 8) as an error. */
  Check(CreateStatusInfo(&jam, kPaperJamReply, sizeof kPaperJamReply, 0, PRNSTAT_FORM_ZKR) ==
                RESULT_OK &&
            jam != NULL && jam->statusCode == 4028 && jam->errorConditionMask == 0x100,
        "classification");
  if (jam != NULL) Check(DeleteStatusInfo(jam) == RESULT_OK, "DeleteStatusInfo paper jam");
  /* record still holds the address released above, so the NULL check shows that a refused reply
     clears the caller's pointer. One missing byte is enough for the refusal. */
  Check(CreateStatusInfo(&record, kLowEmptyReply, sizeof kLowEmptyReply - 1, 0, PRNSTAT_FORM_ZKR) ==
                ERR_BAD_SIZE &&
            record == NULL,
        "short reply");

  /* Given a size of 0, the call reports the room it needs: 9 entries of 20 bytes, 16 before the
     rows pointer and 4 for it, make 180. */
  Check(GetDependTableInfo(-1, infos, 0, &needed) == ERR_BUFFER_TOO_SMALL && needed == 180,
        "needed size");
  Check(GetDependTableInfo(-1, infos, sizeof infos, &needed) == 9, "all tables");
  /* Tables are numbered from 1 and the array from 0, so infos[3] is table 4. */
  Check(((const StatusEntry*)infos[3].rows)[0].lowCode == 1000, "table 4 row 0");
  Check(*(const uint32_t*)infos[7].rows == 4, "table 8");
  Check(GetIDValue(1, &value) == RESULT_OK && value == 6010, "GetIDValue");
  Check(GetIDString(0, version, sizeof version) == 0 && version[0] == 0, "GetIDString");
  Check(GetPaperSzResourceID(13, &value) == RESULT_OK && value == 1501, "GetPaperSzResourceID");
  /* Four characters and the terminating zero fill the 5 bytes exactly. */
  Check(GetOrvVersion(version, sizeof version, 3) == RESULT_OK && strcmp(version, "1.00") == 0,
        "GetOrvVersion");
  Check(ExecDependProc(0, 0, 0, 0, 0) == ERR_BAD_PARAM, "ExecDependProc");

  printf("%d passed, %d failed\n", passed, failed);
  return failed == 0 ? 0 : 1;
}
