/* A C host of the module: includes only prnstat.h, checks the layouts a
 * 32-bit host reads, and uses every export as a host does. Built for both
 * 32-bit targets; run on linux32. Prints "N passed, N failed". */
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include "prnstat.h"

_Static_assert(sizeof(void*) == 4, "a host of this module is a 32-bit program");
_Static_assert(sizeof(StatusInfo) == 204, "StatusInfo header");
_Static_assert(offsetof(StatusInfo, itemsC) == 64, "StatusInfo.itemsC");
_Static_assert(offsetof(DependTableInfo, rows) == 16, "DependTableInfo.rows");

static int passed;
static int failed;

static void Check(int condition, const char* what) {
  if (condition) {
    ++passed;
  } else {
    ++failed;
    printf("FAILED: %s\n", what);
  }
}

static void PutHex(unsigned char* out, unsigned value) {
  static const char digits[] = "0123456789ABCDEF";
  out[0] = (unsigned char)digits[(value >> 4) & 15];
  out[1] = (unsigned char)digits[value & 15];
}

/* A ZKR reply for status code 4065 with name "C Host" and levels 1-4. */
static void BuildReply(unsigned char reply[245]) {
  unsigned char block[146];
  size_t i;
  memset(block, 0, sizeof block);
  block[0] = 0x51;
  block[2] = 0x0F; /* status code 0x0FE1, big-endian */
  block[3] = 0xE1;
  memset(block + 20, ' ', 64);
  memcpy(block + 20, "C Host", 6);
  block[92] = 1;
  block[93] = 2;
  block[94] = 3;
  block[95] = 4;
  memcpy(reply, "@ZKR STATUS CODE=", 17);
  for (i = 0; i < 20; ++i) PutHex(reply + 17 + 2 * i, block[i]);
  memcpy(reply + 57, block + 20, 64);
  for (i = 84; i < 146; ++i) PutHex(reply + 121 + 2 * (i - 84), block[i]);
}

int main(void) {
  unsigned char reply[245];
  StatusInfo* record = NULL;
  StatusInfo* copy = NULL;
  DependTableInfo infos[9];
  int32_t needed = 0;
  int32_t value = 0;
  char version[5];

  BuildReply(reply);
  Check(SetBaseInfo(4, 1, 6) == RESULT_OK, "SetBaseInfo");
  Check(CreateStatusInfo(&record, reply, sizeof reply, 0, PRNSTAT_FORM_ZKR) == RESULT_OK,
        "CreateStatusInfo");
  if (record != NULL) {
    Check(record->infoSize == 353, "infoSize");
    Check((unsigned char*)record->itemsA == (unsigned char*)record + 204, "itemsA address");
    Check((unsigned char*)record->name == (unsigned char*)record + 288, "name address");
    Check(record->itemsA[0].level == 4 && record->itemsA[3].level == 1, "array A levels");
    Check(strcmp(record->name, "C Host") == 0, "name text");
    Check(record->statusCode == 4065 && record->errorConditionMask == 1, "classification");
    Check(CloneStatusInfo(&copy, record) == RESULT_OK, "CloneStatusInfo");
    Check(CopyConsumeData(record, copy) == RESULT_OK, "CopyConsumeData");
    Check(DeleteStatusInfo(record) == RESULT_OK, "DeleteStatusInfo");
    if (copy != NULL) {
      Check(strcmp(copy->name, "C Host") == 0, "clone name");
      Check(DeleteStatusInfo(copy) == RESULT_OK, "DeleteStatusInfo copy");
    }
  }
  Check(
      CreateStatusInfo(&record, reply, 244, 0, PRNSTAT_FORM_ZKR) == ERR_BAD_SIZE && record == NULL,
      "short reply");

  Check(GetDependTableInfo(-1, infos, 0, &needed) == ERR_BUFFER_TOO_SMALL && needed == 180,
        "needed size");
  Check(GetDependTableInfo(-1, infos, sizeof infos, &needed) == 9, "all tables");
  Check(((const StatusEntry*)infos[3].rows)[0].lowCode == 1000, "table 4 row 0");
  Check(*(const uint32_t*)infos[7].rows == 4, "table 8");
  Check(GetIDValue(1, &value) == RESULT_OK && value == 6010, "GetIDValue");
  Check(GetIDString(0, version, sizeof version) == 0 && version[0] == 0, "GetIDString");
  Check(GetPaperSzResourceID(13, &value) == RESULT_OK && value == 1501, "GetPaperSzResourceID");
  Check(GetOrvVersion(version, sizeof version, 3) == RESULT_OK && strcmp(version, "1.00") == 0,
        "GetOrvVersion");
  Check(ExecDependProc(0, 0, 0, 0, 0) == ERR_BAD_PARAM, "ExecDependProc");

  printf("%d passed, %d failed\n", passed, failed);
  return failed == 0 ? 0 : 1;
}
