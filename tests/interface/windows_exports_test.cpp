// prnstat.dll's exports as a Windows loader finds them: by name and by
// ordinal; on x86 each removing its own arguments from the stack (stdcall),
// checked at run time through an assembly probe.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <vector>

#include <gtest/gtest.h>

#include "interface/windows_loader.h"
#include "prnstat.h"
#include "prnstat_export_rows.h"
#include "support/case_name.h"
#include "support/loaded_module.h"

#if defined(__i386__)
// From stdcall_probe_i386.S.
extern "C" std::uint32_t CallCountingPops(const void* function, const std::uint32_t* arguments,
                                          std::uint32_t count, std::uint32_t* popped);
#endif

namespace prnstat::test {
namespace {

// One table of exports, expanded from PRNSTAT_EXPORTS, drives these tests, so an export added
// there is covered by the lookup test at once. That test resolves each row through GetProcAddress,
// first by name and then by ordinal. On x86, kCalls pairs export names with arguments and an
// expected result, and CallCountingPops makes each call and reports how many bytes the callee
// popped. A separate test fails when an export has no row in kCalls. The last test uses the same
// probe on real records, passing the pointers that one call produces to the next.
PRNSTAT_PRINT_ROWS_BY_NAME

struct ExportRow {
  const char* name;
  WORD ordinal;
  // Counted in 32-bit stack words: the table gives bytes, so an export listed with 20 bytes has 5
  // arguments here.
  std::uint32_t argumentCount;
};
// The rows of prnstat.def.
#define PRNSTAT_EXPORT_TABLE_ROW(name, ordinal, argumentBytes) \
  {#name, ordinal, (argumentBytes) / 4},
constexpr ExportRow kExports[] = {PRNSTAT_EXPORTS(PRNSTAT_EXPORT_TABLE_ROW)};
#undef PRNSTAT_EXPORT_TABLE_ROW
// The ordinal just past the last export: nothing is found there.
constexpr WORD kPastLastOrdinal = [] {
  // Takes the maximum, so the rows need not be in ordinal order.
  WORD last = 0;
  for (const ExportRow& row : kExports) last = std::max(last, row.ordinal);
  // The sum is promoted to int, hence the cast back to WORD.
  return static_cast<WORD>(last + 1);
}();

TEST(WindowsLoaderTest, EveryExportResolvesByNameAndByOrdinalToOneAddress) {
  const LoadedModule library(PRNSTAT_MODULE_PATH);
  ASSERT_TRUE(library.Loaded()) << library.Error();
  for (const auto& row : kExports) {
    const FARPROC byName = GetProcAddress(Module(library), row.name);
    // MAKEINTRESOURCEA puts the ordinal in the low word of the name pointer, which is how
    // GetProcAddress tells an ordinal from a string.
    const FARPROC byOrdinal = GetProcAddress(Module(library), MAKEINTRESOURCEA(row.ordinal));
    // Must come before the comparison: if both lookups failed, two null pointers would compare
    // equal and pass.
    ASSERT_NE(byName, nullptr) << row.name;
    EXPECT_EQ(byName, byOrdinal) << row.name << " at ordinal " << row.ordinal;
  }
  // Ordinal 1 must be as empty as the one past the end, so giving an export ordinal 1 breaks this
  // test.
  for (const WORD missing : {WORD{1}, kPastLastOrdinal}) {
    EXPECT_EQ(GetProcAddress(Module(library), MAKEINTRESOURCEA(missing)), nullptr)
        << "ordinal " << missing;
  }
}

#if defined(__i386__)
// Each export called with arguments that it answers at once: the callee must
// remove exactly its own arguments from the stack.
struct CallRow {
  const char* name;
  std::vector<std::uint32_t> arguments;
  std::int32_t result;
};

class StdcallTest : public ::testing::TestWithParam<CallRow> {};

TEST_P(StdcallTest, CalleeRemovesFourBytesPerArgument) {
  const CallRow& row = GetParam();
  const auto* entry =
      std::find_if(std::begin(kExports), std::end(kExports),
                   [&](const ExportRow& e) { return std::strcmp(e.name, row.name) == 0; });
  // Stops here for a misspelt name, since entry is dereferenced next.
  ASSERT_NE(entry, std::end(kExports));
  // The pop count is only meaningful when the words passed match the export's declared argument
  // count.
  ASSERT_EQ(row.arguments.size(), entry->argumentCount);
  const LoadedModule library(PRNSTAT_MODULE_PATH);
  const auto* function = library.FindAs<void>(row.name);
  ASSERT_NE(function, nullptr);
  std::uint32_t popped = 0;
  // The probe returns the raw 32-bit result; the cast gives it the signed type of CallRow::result.
  const auto result = static_cast<std::int32_t>(CallCountingPops(
      function, row.arguments.data(), static_cast<std::uint32_t>(row.arguments.size()), &popped));
  EXPECT_EQ(popped, 4 * entry->argumentCount);
  EXPECT_EQ(result, row.result);
}

constexpr std::uint32_t kUnknown = 0xFFFFFFFEu;  // -2: no table, version type or ID
// Zeros in pointer positions are null pointers. A new export needs a row here with as many
// arguments as its table entry, or EveryExportHasACall fails.
const CallRow kCalls[] = {
    {"CreateStatusInfo", {0, 0, 0, 0, 0}, ERR_BAD_PARAM},
    {"CloneStatusInfo", {0, 0}, ERR_BAD_PARAM},
    {"DeleteStatusInfo", {0}, ERR_BAD_PARAM},
    {"SetBaseInfo", {0, 0, 0}, RESULT_OK},
    {"GetOrvVersion", {0, 4, 2}, ERR_BAD_PARAM},
    {"ExecDependProc", {1, 2, 3, 4, 5}, ERR_BAD_PARAM},
    {"GetDependTableInfo", {kUnknown, 0, 0, 0}, ERR_BAD_PARAM},
    {"GetIDValue", {1, 0}, ERR_BAD_PARAM},
    {"GetIDString", {0, 0, 0}, ERR_NULL_BUFFER},
    {"GetPaperSzResourceID", {1, 0}, ERR_BAD_PARAM},
    {"CopyConsumeData", {0, 0}, ERR_BAD_PARAM},
};
INSTANTIATE_TEST_SUITE_P(EveryExport, StdcallTest, ::testing::ValuesIn(kCalls), CaseName{});

TEST(StdcallRowsTest, EveryExportHasACall) {
  for (const auto& row : kExports) {
    EXPECT_NE(
        std::find_if(std::begin(kCalls), std::end(kCalls),
                     [&](const CallRow& call) { return std::strcmp(call.name, row.name) == 0; }),
        std::end(kCalls))
        << row.name << " has no row in kCalls";
  }
}

// Loses nothing here, as this part is built only for x86, where a pointer fills exactly one
// argument word.
std::uint32_t Word(const void* pointer) {
  return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(pointer));
}

TEST(WindowsLoaderTest, RecordLifeCycleThroughTheStackProbe) {
  const LoadedModule library(PRNSTAT_MODULE_PATH);
  const Bytes reply = ZkrReply();
  StatusInfo* record = nullptr;
  StatusInfo* copy = nullptr;
  std::uint32_t popped = 0;
  const std::uint32_t create[] = {Word(&record), Word(reply.data()), Length(reply), 0,
                                  PRNSTAT_FORM_ZKR};
  EXPECT_EQ(CallCountingPops(library.FindAs<void>("CreateStatusInfo"), create, 5, &popped),
            static_cast<std::uint32_t>(RESULT_OK));
  EXPECT_EQ(popped, 20u);
  ASSERT_NE(record, nullptr);
  // Built only after CreateStatusInfo has filled in record, because Word copies the pointer's
  // value at that moment.
  const std::uint32_t clone[] = {Word(&copy), Word(record)};
  EXPECT_EQ(CallCountingPops(library.FindAs<void>("CloneStatusInfo"), clone, 2, &popped), 0u);
  EXPECT_EQ(popped, 8u);
  ASSERT_NE(copy, nullptr);
  const std::uint32_t copyConsume[] = {Word(record), Word(copy)};
  EXPECT_EQ(CallCountingPops(library.FindAs<void>("CopyConsumeData"), copyConsume, 2, &popped), 0u);
  EXPECT_EQ(popped, 8u);
  // Each record is released once, by its own one-argument call, so 4 bytes are popped each time.
  for (StatusInfo* released : {record, copy}) {
    const std::uint32_t remove[] = {Word(released)};
    EXPECT_EQ(CallCountingPops(library.FindAs<void>("DeleteStatusInfo"), remove, 1, &popped), 0u);
    EXPECT_EQ(popped, 4u);
  }
}
#endif  // __i386__

}  // namespace
}  // namespace prnstat::test
