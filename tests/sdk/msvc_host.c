/* A host built as an MSVC-ABI program: clang for i686-pc-windows-msvc (or
 * x86_64-pc-windows-msvc, against the x64 DLL), linked by lld-link with its
 * default options (on x86, SAFESEH on) against prnstat.lib. No C
 * runtime exists for it here, so it has its own entry point, writes through
 * kernel32 and leaves through ExitProcess: code 0 only when every check
 * passed. Prints "N passed, N failed". It calls every export, and a test
 * holds its import table to prnstat.def. Pointer fields are read through
 * PRNSTAT_ADDRESS, as a 64-bit host must read them. */
#include <stddef.h>
#include <stdint.h>

#include "prnstat.h"
#include "sample_replies.h" /* made from samples/ by the build */

/* The kernel32 functions used, declared as windows.h does. */
#define STD_OUTPUT_HANDLE ((uint32_t)-11)
__declspec(dllimport) void* __stdcall GetStdHandle(uint32_t which);
__declspec(dllimport) int __stdcall WriteFile(void* file, const void* data, uint32_t size,
                                              uint32_t* written, void* overlapped);
__declspec(dllimport) __declspec(noreturn) void __stdcall ExitProcess(uint32_t exitCode);
__declspec(dllimport) void* __stdcall GetModuleHandleA(const char* name);

#if defined(_M_IX86)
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
#endif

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

/* What a record's pointer field stands for. */
#define ITEMS_A(record) ((const LevelItem*)PRNSTAT_ADDRESS((record)->itemsA, (record)))
#define ITEMS_B(record) ((const LevelItem*)PRNSTAT_ADDRESS((record)->itemsB, (record)))
#define ITEMS_C(record) ((const ValueItem*)PRNSTAT_ADDRESS((record)->itemsC, (record)))
#define DETAIL(record) ((const StatusDetail*)PRNSTAT_ADDRESS((record)->detail, (record)))
#define NAME(record) ((const char*)PRNSTAT_ADDRESS((record)->name, (record)))

/* The record's fields, read through its pointer fields as a host reads them. */
static void CheckLowEmpty(const StatusInfo* record) {
  const char* block = (const char*)record;
  Check(record->infoSize == 353 && record->statusCode == 1000, "header");
  Check(record->alertBits == 0x03A0 && record->conditionMask == 0x0F, "alert bits, conditions");
  Check((const char*)ITEMS_A(record) == block + 204 && (const char*)DETAIL(record) == block + 272 &&
            NAME(record) == block + 288,
        "pointer fields point into the record");
  Check(ITEMS_A(record)[0].level == 8 && ITEMS_A(record)[2].level == 55, "array A levels");
  Check(ITEMS_A(record)[3].valid == 0 && ITEMS_A(record)[3].level == 0xFF, "array A without level");
  Check(ITEMS_B(record)[0].level == 5, "array B level");
  Check(ITEMS_C(record)[0].value == 250 && ITEMS_C(record)[2].value == 30, "array C values");
  Check(ITEMS_C(record)[1].valid == 0 && ITEMS_C(record)[5].code1 == 0x16, "array C items");
  Check(DETAIL(record)->code == 0x10 && DETAIL(record)->value1 == 100, "detail");
  Check(SameText(NAME(record), "Office Printer 2"), "name");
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
  Check(ITEMS_A(full)[0].level == 100 && full->alertBits == 0, "ready-full before");
  Check(CopyConsumeData(low, full) == RESULT_OK, "CopyConsumeData");
  Check(ITEMS_A(full)[0].level == 8 && ITEMS_C(full)[2].value == 30, "consumables carried");
  Check(full->alertBits == 0x03A0 && full->conditionMask == 0x0F, "conditions carried");
  Check(SameText(NAME(full), "Office Printer 1"), "name kept");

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
  Check(info.rowSize == sizeof(StatusEntry) && info.rows != 0, "table 4 rows");
  /* Table rows lie in the module, whose handle anchors their addresses. */
  Check(info.rows != 0 &&
            ((const StatusEntry*)PRNSTAT_ADDRESS(info.rows, GetModuleHandleA("prnstat.dll")))[0]
                    .lowCode == 1000,
        "table 4 row 0");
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
