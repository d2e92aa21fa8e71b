/* A host built as an MSVC-ABI program: clang for i686-pc-windows-msvc, linked
 * by lld-link with its default options (SAFESEH on) against prnstat.lib. No C
 * runtime exists for it here, so it has its own entry point, writes through
 * kernel32 and leaves through ExitProcess: code 0 only when every check
 * passed. Prints "N passed, N failed". It calls every export, and a test
 * holds its import table to prnstat.def. */
#include <stddef.h>
#include <stdint.h>

#include "prnstat.h"
#include "sample_replies.h" /* made from samples/ by the build */

_Static_assert(sizeof(void*) == 4, "a host of this module is a 32-bit program");

/* The three kernel32 functions used, declared as windows.h does. */
#define STD_OUTPUT_HANDLE ((uint32_t)-11)
__declspec(dllimport) void* __stdcall GetStdHandle(uint32_t which);
__declspec(dllimport) int __stdcall WriteFile(void* file, const void* data, uint32_t size,
                                              uint32_t* written, void* overlapped);
__declspec(dllimport) __declspec(noreturn) void __stdcall ExitProcess(uint32_t exitCode);

/* The load configuration the C runtime would bring: the loader finds the
 * linker's table of safe exception handlers through it. Fields up to
 * SEHandlerCount, as in IMAGE_LOAD_CONFIG_DIRECTORY32; the linker defines the
 * two symbols, and the address of the second is the handler count. */
typedef struct LoadConfig {
  uint32_t size;
  uint32_t unused[15];
  const void* seHandlerTable;
  uint32_t seHandlerCount;
} LoadConfig;
extern const void* __safe_se_handler_table[];
extern const char __safe_se_handler_count;
const LoadConfig _load_config_used = {sizeof(LoadConfig),
                                      {0},
                                      __safe_se_handler_table,
                                      (uint32_t)(uintptr_t)&__safe_se_handler_count};

/* An exception handler the assembler registers as safe (.safeseh), so that
 * the linker's table is not empty. Nothing raises an exception here. */
int __cdecl HostExceptionHandler(void* record, void* frame, void* context, void* dispatcher) {
  (void)record, (void)frame, (void)context, (void)dispatcher;
  return 1; /* ExceptionContinueSearch */
}
__asm__(".safeseh _HostExceptionHandler");
#pragma comment(linker, "/include:_HostExceptionHandler")

static int passed;
static int failed;

static void Write(const char* text) {
  uint32_t length = 0;
  uint32_t written = 0;
  while (text[length] != 0) ++length;
  WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), text, length, &written, NULL);
}

static void WriteNumber(int value) {
  char digits[12];
  int at = (int)sizeof digits - 1;
  digits[at] = 0;
  do {
    digits[--at] = (char)('0' + value % 10);
    value /= 10;
  } while (value != 0);
  Write(digits + at);
}

static void Check(int condition, const char* what) {
  if (condition) {
    ++passed;
  } else {
    ++failed;
    Write("FAILED: ");
    Write(what);
    Write("\n");
  }
}

static int SameText(const char* a, const char* b) {
  while (*a != 0 && *a == *b) ++a, ++b;
  return *a == *b;
}

/* The record's fields, read through its pointer fields as a host reads them. */
static void CheckLowEmpty(const StatusInfo* record) {
  const char* block = (const char*)record;
  Check(record->infoSize == 353 && record->statusCode == 1000, "header");
  Check(record->alertBits == 0x03A0 && record->conditionMask == 0x0F, "alert bits, conditions");
  Check((const char*)record->itemsA == block + 204 && (const char*)record->detail == block + 272 &&
            (const char*)record->name == block + 288,
        "pointer fields point into the record");
  Check(record->itemsA[0].level == 8 && record->itemsA[2].level == 55, "array A levels");
  Check(record->itemsA[3].valid == 0 && record->itemsA[3].level == 0xFF, "array A without level");
  Check(record->itemsB[0].level == 5, "array B level");
  Check(record->itemsC[0].value == 250 && record->itemsC[2].value == 30, "array C values");
  Check(record->itemsC[1].valid == 0 && record->itemsC[5].code1 == 0x16, "array C items");
  Check(record->detail->code == 0x10 && record->detail->value1 == 100, "detail");
  Check(SameText(record->name, "Office Printer 2"), "name");
}

static void UseRecords(void) {
  StatusInfo* low = NULL;
  StatusInfo* full = NULL;
  StatusInfo* copy = NULL;

  Check(SetBaseInfo(4, 1, 6) == RESULT_OK, "SetBaseInfo");
  Check(CreateStatusInfo(&low, kLowEmptyReply, sizeof kLowEmptyReply, 0, PRNSTAT_FORM_ZKR) ==
            RESULT_OK,
        "CreateStatusInfo low-empty");
  Check(CreateStatusInfo(&full, kReadyFullReply, sizeof kReadyFullReply, 0, PRNSTAT_FORM_ZKR) ==
            RESULT_OK,
        "CreateStatusInfo ready-full");
  if (low == NULL || full == NULL) return;
  CheckLowEmpty(low);

  Check(CloneStatusInfo(&copy, low) == RESULT_OK && copy != NULL && copy != low, "CloneStatusInfo");
  if (copy != NULL) {
    CheckLowEmpty(copy);
    Check(DeleteStatusInfo(copy) == RESULT_OK, "DeleteStatusInfo clone");
  }

  /* The levels and conditions move over; the name stays. */
  Check(full->itemsA[0].level == 100 && full->alertBits == 0, "ready-full before");
  Check(CopyConsumeData(low, full) == RESULT_OK, "CopyConsumeData");
  Check(full->itemsA[0].level == 8 && full->itemsC[2].value == 30, "consumables carried");
  Check(full->alertBits == 0x03A0 && full->conditionMask == 0x0F, "conditions carried");
  Check(SameText(full->name, "Office Printer 1"), "name kept");

  Check(DeleteStatusInfo(low) == RESULT_OK, "DeleteStatusInfo low-empty");
  Check(DeleteStatusInfo(full) == RESULT_OK, "DeleteStatusInfo ready-full");
}

static void UseTables(void) {
  DependTableInfo info = {0};
  int32_t needed = 0;
  int32_t value = 0;
  char text[5] = {0};

  Check(GetDependTableInfo(-1, &info, 0, &needed) == ERR_BUFFER_TOO_SMALL && needed == 180,
        "size of all descriptors");
  Check(GetDependTableInfo(4, &info, sizeof info, NULL) == 1 && info.tableId == 4, "table 4");
  Check(info.rowSize == sizeof(StatusEntry) && info.rows != NULL, "table 4 rows");
  Check(info.rows != NULL && ((const StatusEntry*)info.rows)[0].lowCode == 1000, "table 4 row 0");
  Check(GetIDValue(1, &value) == RESULT_OK && value == 6010, "GetIDValue");
  Check(GetPaperSzResourceID(13, &value) == RESULT_OK && value == 1501, "GetPaperSzResourceID");
  Check(GetOrvVersion(text, sizeof text, 3) == RESULT_OK && SameText(text, "1.00"),
        "GetOrvVersion");
  Check(GetIDString(0, text, sizeof text) == 0 && text[0] == 0, "GetIDString");
  Check(ExecDependProc(0, 0, 0, 0, 0) == ERR_BAD_PARAM, "ExecDependProc");
}

void __cdecl HostMain(void) {
  UseRecords();
  UseTables();
  WriteNumber(passed);
  Write(" passed, ");
  WriteNumber(failed);
  Write(" failed\n");
  ExitProcess(failed == 0 ? 0 : 1);
}
