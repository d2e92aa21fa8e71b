// A host that loads prnstat.dll at run time and links with no import library
// of it: every export of prnstat.def found by ordinal, called through its PFN_
// type, and the record held in prnstat::StatusInfoPtr with the
// DeleteStatusInfo found. Pointer fields are read through PRNSTAT_ADDRESS, as
// on a 64-bit host they must be: the records' with the record, the tables'
// with the module's handle.
// Prints "N passed, N failed"; exits non-zero on any failure.
#include <windows.h>

#include <cstdio>
#include <cstring>

#include "prnstat.h"
#include "prnstat_export_rows.h"
#include "sample_replies.h"  // made from samples/ by the build

namespace {

int passed = 0;
int failed = 0;

void Check(bool condition, const char* what) {
  if (condition) {
    ++passed;
  } else {
    ++failed;
    std::printf("FAILED: %s\n", what);
  }
}

// The export at `ordinal`, which must be the one named `name`.
template <typename Function>
Function Find(HMODULE module, int ordinal, const char* name) {
  const FARPROC byOrdinal = GetProcAddress(module, MAKEINTRESOURCEA(ordinal));
  const FARPROC byName = GetProcAddress(module, name);
  Check(byOrdinal != nullptr && byOrdinal == byName, name);
  // Through void (*)(), which any function pointer type converts from.
  return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(byOrdinal));
}

// Each export of prnstat.def under its own name, found at the ordinal the
// host header gives it.
struct Exports {
  explicit Exports(HMODULE module) : handle(module) {
#define FIND_EXPORT(name, ordinal, argumentBytes) \
  name = Find<PFN_##name>(module, PRNSTAT_ORDINAL_##name, #name);
    PRNSTAT_EXPORTS(FIND_EXPORT)
#undef FIND_EXPORT
  }
#define EXPORT_MEMBER(name, ordinal, argumentBytes) PFN_##name name = nullptr;
  PRNSTAT_EXPORTS(EXPORT_MEMBER)
#undef EXPORT_MEMBER
  HMODULE handle = nullptr;
};

// The item or text a record's pointer field stands for.
template <typename Item, typename Field>
const Item* In(const StatusInfo& record, Field field) {
  return static_cast<const Item*>(PRNSTAT_ADDRESS(field, &record));
}

// A deleter for the clone: counts the records it releases and passes them on
// to the DeleteStatusInfo found.
PFN_DeleteStatusInfo foundDelete = nullptr;
int released = 0;
int32_t PRNSTAT_CALL CountingDelete(StatusInfo* record) {
  ++released;
  const int32_t result = foundDelete(record);
  Check(result == RESULT_OK, "DeleteStatusInfo through StatusInfoPtr");
  return result;
}

void UseRecords(const Exports& dll) {
  Check(dll.SetBaseInfo(4, 1, 6) == RESULT_OK, "SetBaseInfo");
  StatusInfo* raw = nullptr;
  Check(dll.CreateStatusInfo(&raw, kLowEmptyReply, sizeof kLowEmptyReply, 0, PRNSTAT_FORM_ZKR) ==
            RESULT_OK,
        "CreateStatusInfo");
  // Released through the DeleteStatusInfo found when it goes out of scope.
  prnstat::StatusInfoPtr record(raw, prnstat::StatusInfoDeleter(dll.DeleteStatusInfo));
  if (!record) return;
  Check(record.get_deleter().release == dll.DeleteStatusInfo, "deleter holds the export");
  Check(record->infoSize == 353 && record->statusCode == 1000, "header");
  Check(In<LevelItem>(*record, record->itemsA)[0].level == 8 &&
            In<LevelItem>(*record, record->itemsB)[0].level == 5,
        "array levels");
  Check(In<ValueItem>(*record, record->itemsC)[2].value == 30 &&
            In<StatusDetail>(*record, record->detail)->value1 == 100,
        "array C, detail");
  Check(std::strcmp(In<char>(*record, record->name), "Office Printer 2") == 0, "name");

  foundDelete = dll.DeleteStatusInfo;
  StatusInfo* rawCopy = nullptr;
  Check(dll.CloneStatusInfo(&rawCopy, record.get()) == RESULT_OK, "CloneStatusInfo");
  prnstat::StatusInfoPtr copy(rawCopy, prnstat::StatusInfoDeleter(CountingDelete));
  if (!copy) return;
  Check(copy.get() != record.get() &&
            std::strcmp(In<char>(*copy, copy->name), "Office Printer 2") == 0,
        "clone");
  Check(dll.CopyConsumeData(record.get(), copy.get()) == RESULT_OK, "CopyConsumeData");
  copy.reset();
  Check(released == 1, "clone released once by reset");
}

void UseTables(const Exports& dll) {
  DependTableInfo infos[9] = {};
  int32_t needed = 0;
  Check(dll.GetDependTableInfo(-1, infos, 0, &needed) == ERR_BUFFER_TOO_SMALL && needed == 180,
        "size of all descriptors");
  Check(dll.GetDependTableInfo(-1, infos, sizeof infos, nullptr) == 9, "all descriptors");
  Check(infos[3].tableId == 4 && infos[3].rowSize == sizeof(StatusEntry), "table 4");
  const auto* rows = static_cast<const StatusEntry*>(PRNSTAT_ADDRESS(infos[3].rows, dll.handle));
  Check(infos[3].rows != 0 && rows[0].lowCode == 1000, "table 4 row 0");
  int32_t value = 0;
  Check(dll.GetIDValue(1, &value) == RESULT_OK && value == 6010, "GetIDValue");
  char text[5] = {};
  Check(dll.GetOrvVersion(text, sizeof text, 3) == RESULT_OK && std::strcmp(text, "1.00") == 0,
        "GetOrvVersion");
  Check(dll.GetIDString(0, text, sizeof text) == 0 && text[0] == 0, "GetIDString");
  Check(dll.GetPaperSzResourceID(13, &value) == RESULT_OK && value == 1501, "GetPaperSzResourceID");
  Check(dll.ExecDependProc(0, 0, 0, 0, 0) == ERR_BAD_PARAM, "ExecDependProc");
}

}  // namespace

int main() {
  const HMODULE module = LoadLibraryA("prnstat.dll");
  Check(module != nullptr, "LoadLibraryA prnstat.dll");
  if (module != nullptr) {
    const Exports dll(module);
    if (failed == 0) {  // every export found
      UseRecords(dll);
      UseTables(dll);
    }
    Check(FreeLibrary(module) != 0, "FreeLibrary");
  }
  std::printf("%d passed, %d failed\n", passed, failed);
  return failed == 0 ? 0 : 1;
}
