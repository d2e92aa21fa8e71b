/* Links prnstat.dll through the installed package and checks a few answers
 * that only the real module gives. Exit code 0 when all of them hold. */
#include <stdio.h>
#include <string.h>

#include <prnstat.h>

int main(void) {
  unsigned char packet[251];
  StatusInfo* record = NULL;
  char version[5] = {0};
  int32_t value = 0;
  int failed = 0;

  /* A binary packet with its signature and status code 1000. */
  memset(packet, 0, sizeof packet);
  packet[0] = 0xFF;
  packet[3] = 0xF7;
  packet[16] = 0xC2;
  packet[18] = 0xE8;
  packet[19] = 0x03;
  memset(packet + 45, ' ', 64);

  failed += SetBaseInfo(2, 1, 3) != RESULT_OK;
  failed += CreateStatusInfo(&record, packet, sizeof packet, 0, PRNSTAT_FORM_PACKET) != RESULT_OK;
  if (record != NULL) {
    failed += record->statusCode != 1000 || record->countA != 2 || record->countC != 3;
    failed += record->infoSize != 269 + 4 * 2 + 4 * 1 + 8 * 3 + 16;
    failed += DeleteStatusInfo(record) != RESULT_OK;
  }
  failed += GetOrvVersion(version, sizeof version, 1) != RESULT_OK || strcmp(version, "3.00") != 0;
  failed += GetPaperSzResourceID(77, &value) != RESULT_OK || value != 1536;
  printf("prnstat %s: %d failed\n", PRNSTAT_VERSION_STRING, failed);
  return failed == 0 ? 0 : 1;
}
