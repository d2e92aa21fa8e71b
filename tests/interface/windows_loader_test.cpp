// What only a Windows loader can answer about prnstat.dll: its exports by
// name and by ordinal, the calling convention at run time, the entry routine
// through real loads, unloads and threads, relocation, and the heap.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "prnstat.h"
#include "prnstat_export_rows.h"
#include "support/case_name.h"
#include "support/reply_builders.h"
#include "support/side_by_side_threads.h"

#if !defined(PRNSTAT_MODULE_PATH) || !defined(PRNSTAT_SAMPLES_DIR)
#error "PRNSTAT_MODULE_PATH and PRNSTAT_SAMPLES_DIR must be defined"
#endif

// From stdcall_probe_i386.S.
extern "C" std::uint32_t CallCountingPops(const void* function, const std::uint32_t* arguments,
                                          std::uint32_t count, std::uint32_t* popped);

namespace prnstat::test {
namespace {

PRNSTAT_PRINT_ROWS_BY_NAME

struct ExportRow {
  // The export's undecorated name, as GetProcAddress and the rows of kCalls spell it.
  const char* name;
  WORD ordinal;
  // Counted in 32-bit stack words, so it can be compared with the length of an argument list.
  std::uint32_t argumentCount;
};
// The rows of prnstat.def.
#define PRNSTAT_EXPORT_TABLE_ROW(name, ordinal, argumentBytes) \
  {#name, ordinal, (argumentBytes) / 4},
// The shared list gives argument sizes in bytes, and the row macro divides them by four.
// CreateStatusInfo takes five words, so its 20 bytes become 5.
constexpr ExportRow kExports[] = {PRNSTAT_EXPORTS(PRNSTAT_EXPORT_TABLE_ROW)};
#undef PRNSTAT_EXPORT_TABLE_ROW
// The ordinal just past the last export: nothing is found there.
constexpr WORD kPastLastOrdinal = [] {
  WORD last = 0;
  // Taking the maximum means the rows need not be sorted by ordinal.
  for (const ExportRow& row : kExports) last = std::max(last, row.ordinal);
  return static_cast<WORD>(last + 1);
}();

// The module loaded once more (or for the first time) in this process.
class Library {
 public:
  // A failed load leaves a null handle and throws nothing, so a test has to check Handle() before
  // it relies on the exports.
  Library() : handle_(LoadLibraryA(PRNSTAT_MODULE_PATH)) {}
  ~Library() {
    // This gives back one reference. The module leaves the process only with the last one, which
    // is why tests that need a fresh load close a scope around the first Library.
    if (handle_ != nullptr) FreeLibrary(handle_);
  }
  // A copy would hold the same handle and give back a reference that it never took.
  Library(const Library&) = delete;
  Library& operator=(const Library&) = delete;

  HMODULE Handle() const { return handle_; }
  template <typename Function>
  Function* Find(const char* name) const {
    // Function is a function type taken from the header, so its calling convention comes with it.
    // A missing export comes through as null, and calling that result would crash. The lookup is
    // done again on every call and nothing is cached.
    return reinterpret_cast<Function*>(reinterpret_cast<void*>(GetProcAddress(handle_, name)));
  }
  decltype(&::CreateStatusInfo) Create() const {
    return Find<decltype(::CreateStatusInfo)>("CreateStatusInfo");
  }
  decltype(&::CloneStatusInfo) Clone() const {
    return Find<decltype(::CloneStatusInfo)>("CloneStatusInfo");
  }
  decltype(&::DeleteStatusInfo) Delete() const {
    return Find<decltype(::DeleteStatusInfo)>("DeleteStatusInfo");
  }
  decltype(&::SetBaseInfo) SetBase() const { return Find<decltype(::SetBaseInfo)>("SetBaseInfo"); }
  decltype(&::CopyConsumeData) CopyConsume() const {
    return Find<decltype(::CopyConsumeData)>("CopyConsumeData");
  }

 private:
  HMODULE handle_;
};

// A record's bytes with each pointer field replaced by its offset from the
// record, so that records in different blocks compare byte for byte. Fails
// the test when a pointer field points outside its own block.
std::vector<std::uint8_t> BlockWithOffsets(const StatusInfo* record) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(record);
  // The record's own infoSize decides how much is copied, so the arrays and texts behind the fixed
  // fields are compared too.
  std::vector<std::uint8_t> block(bytes, bytes + record->infoSize);
  const auto base = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(record));
  for (const std::size_t field :
       {offsetof(StatusInfo, detail), offsetof(StatusInfo, name), offsetof(StatusInfo, itemsA),
        offsetof(StatusInfo, itemsB), offsetof(StatusInfo, itemsC)}) {
    std::uint32_t address = 0;
    // The copy reads the four bytes of a 32-bit pointer at whatever alignment the field has.
    std::memcpy(&address, &block[field], 4);
    // The subtraction is unsigned, so one upper limit catches both directions: an address 16 bytes
    // before the record gives 0xFFFFFFF0, far above infoSize. An offset equal to infoSize passes,
    // as an empty area at the very end would give it.
    const std::uint32_t offset = address - base;
    EXPECT_LE(offset, record->infoSize) << "pointer field at " << field << " leaves its block";
    std::memcpy(&block[field], &offset, 4);
  }
  return block;
}

std::uint32_t Length(const Bytes& reply) {
  return static_cast<std::uint32_t>(reply.size());
}

// A fixed, well-formed reply: the tests decode it in different loads and threads and can expect
// equal records.
Bytes ZkrReply() {
  return ZkrImage()
      .StatusCode(4028)
      .LevelsA({0, 0, 0, 7})
      .RawValues({25})
      .Name("Windows host")
      .Encode();
}

TEST(WindowsLoaderTest, EveryExportResolvesByNameAndByOrdinalToOneAddress) {
  const Library library;
  ASSERT_NE(library.Handle(), nullptr) << "LoadLibrary: error " << GetLastError();
  for (const auto& row : kExports) {
    const FARPROC byName = GetProcAddress(library.Handle(), row.name);
    // MAKEINTRESOURCEA puts the ordinal in the low word of the pointer with the high word zero,
    // which is how GetProcAddress tells an ordinal from the address of a name.
    const FARPROC byOrdinal = GetProcAddress(library.Handle(), MAKEINTRESOURCEA(row.ordinal));
    // This has to come before the comparison, because two failed lookups would both be null and
    // compare equal.
    ASSERT_NE(byName, nullptr) << row.name;
    EXPECT_EQ(byName, byOrdinal) << row.name << " at ordinal " << row.ordinal;
  }
  // Neither number belongs to an export, so a lookup that answered here would mean an ordinal
  // outside the table.
  for (const WORD missing : {WORD{1}, kPastLastOrdinal}) {
    EXPECT_EQ(GetProcAddress(library.Handle(), MAKEINTRESOURCEA(missing)), nullptr)
        << "ordinal " << missing;
  }
}

// Each export called with arguments that it answers at once: the callee must
// remove exactly its own arguments from the stack.
struct CallRow {
  const char* name;
  // The words in the order of the parameters, with 0 for a null pointer.
  std::vector<std::uint32_t> arguments;
  std::int32_t result;
};

class StdcallTest : public ::testing::TestWithParam<CallRow> {};

TEST_P(StdcallTest, CalleeRemovesFourBytesPerArgument) {
  const CallRow& row = GetParam();
  // The expected count comes from the export table and not from the row, so a row with the wrong
  // number of arguments fails before anything is called.
  const auto* entry =
      std::find_if(std::begin(kExports), std::end(kExports),
                   [&](const ExportRow& e) { return std::strcmp(e.name, row.name) == 0; });
  ASSERT_NE(entry, std::end(kExports));
  ASSERT_EQ(row.arguments.size(), entry->argumentCount);
  const Library library;
  // The probe needs only an address, so the export is looked up as plain void and its declared
  // type plays no part.
  const auto* function = library.Find<void>(row.name);
  ASSERT_NE(function, nullptr);
  std::uint32_t popped = 0;
  // The probe returns the raw 32-bit result; the cast gives it back its sign, so that 0xFFFFFFFE
  // would compare as -2.
  const auto result = static_cast<std::int32_t>(CallCountingPops(
      function, row.arguments.data(), static_cast<std::uint32_t>(row.arguments.size()), &popped));
  // Under stdcall the callee clears the stack: five arguments must give 20. A cdecl function would
  // leave them to the caller and give 0.
  EXPECT_EQ(popped, 4 * entry->argumentCount);
  EXPECT_EQ(result, row.result);
}

constexpr std::uint32_t kUnknown = 0xFFFFFFFEu;  // -2: no table, version type or ID
// All rows but SetBaseInfo are refused with an error code, so no call needs a buffer or leaves a
// record to release. Three zero counts are a valid setting and give RESULT_OK.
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

// StdcallTest finds an export for each call; this looks the other way and finds a call for each
// export, so a new export cannot go without a row unnoticed.
TEST(StdcallRowsTest, EveryExportHasACall) {
  for (const auto& row : kExports) {
    EXPECT_NE(
        std::find_if(std::begin(kCalls), std::end(kCalls),
                     [&](const CallRow& call) { return std::strcmp(call.name, row.name) == 0; }),
        std::end(kCalls))
        << row.name << " has no row in kCalls";
  }
}

// The probe takes its arguments as 32-bit words. A pointer fits in one without loss only in a
// 32-bit process.
std::uint32_t Word(const void* pointer) {
  return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(pointer));
}

TEST(WindowsLoaderTest, RecordLifeCycleThroughTheStackProbe) {
  const Library library;
  const Bytes reply = ZkrReply();
  StatusInfo* record = nullptr;
  StatusInfo* copy = nullptr;
  std::uint32_t popped = 0;
  // The first word is the address of the local pointer, through which the export hands back the
  // new record.
  const std::uint32_t create[] = {Word(&record), Word(reply.data()), Length(reply), 0,
                                  PRNSTAT_FORM_ZKR};
  EXPECT_EQ(CallCountingPops(library.Find<void>("CreateStatusInfo"), create, 5, &popped),
            static_cast<std::uint32_t>(RESULT_OK));
  EXPECT_EQ(popped, 20u);
  ASSERT_NE(record, nullptr);
  // This array can be filled only after the create call, since Word(record) takes the pointer's
  // value at this moment.
  const std::uint32_t clone[] = {Word(&copy), Word(record)};
  EXPECT_EQ(CallCountingPops(library.Find<void>("CloneStatusInfo"), clone, 2, &popped), 0u);
  EXPECT_EQ(popped, 8u);
  ASSERT_NE(copy, nullptr);
  const std::uint32_t copyConsume[] = {Word(record), Word(copy)};
  EXPECT_EQ(CallCountingPops(library.Find<void>("CopyConsumeData"), copyConsume, 2, &popped), 0u);
  EXPECT_EQ(popped, 8u);
  // The clone is a block of its own, so both records are released, each exactly once.
  for (StatusInfo* released : {record, copy}) {
    const std::uint32_t remove[] = {Word(released)};
    EXPECT_EQ(CallCountingPops(library.Find<void>("DeleteStatusInfo"), remove, 1, &popped), 0u);
    EXPECT_EQ(popped, 4u);
  }
}

TEST(WindowsLoaderTest, AModuleLoadedAgainStartsWithEmptyArrays) {
  const Bytes reply = ZkrReply();
  {
    const Library first;
    ASSERT_NE(first.Handle(), nullptr);
    // These counts live in the loaded module. The record made below shows that they took effect,
    // so zeros after the reload mean something.
    ASSERT_EQ(first.SetBase()(4, 1, 6), RESULT_OK);
    StatusInfo* record = nullptr;
    ASSERT_EQ(first.Create()(&record, reply.data(), Length(reply), 0, PRNSTAT_FORM_ZKR), RESULT_OK);
    EXPECT_EQ(record->countA, 4u);
    EXPECT_EQ(first.Delete()(record), RESULT_OK);
  }
  // If anything else still held the module, the second load would only add a reference and see the
  // counts set above. The test stops here in that case.
  ASSERT_EQ(GetModuleHandleA(PRNSTAT_MODULE_PATH), nullptr) << "the module was not unloaded";
  const Library second;
  ASSERT_NE(second.Handle(), nullptr);
  StatusInfo* record = nullptr;
  // SetBaseInfo is deliberately not called on this load, so the counts must be those that a fresh
  // module starts with.
  ASSERT_EQ(second.Create()(&record, reply.data(), Length(reply), 0, PRNSTAT_FORM_ZKR), RESULT_OK);
  EXPECT_EQ(record->countA, 0u);
  EXPECT_EQ(record->countB, 0u);
  EXPECT_EQ(record->countC, 0u);
  // The size with no items at all: 269 + 16 = 285. Four, one and six items would add 4 * 4 + 4 * 1
  // + 8 * 6 = 68 bytes.
  EXPECT_EQ(record->infoSize, 285u);
  EXPECT_EQ(second.Delete()(record), RESULT_OK);
}

// CreateThread takes a plain function and one pointer. Each type of work gets its own instance,
// which turns the pointer back into the callable and runs it.
template <typename Work>
DWORD WINAPI RunWork(LPVOID work) {
  (*static_cast<Work*>(work))();
  return 0;
}
// The thread needs no work of its own: its start and its end alone make the loader call the entry
// routine of the loaded modules.
DWORD WINAPI DoNothing(LPVOID) {
  return 0;
}

// Runs `work` on a new thread and waits for it to end.
template <typename Work>
void OnAnotherThread(Work work) {
  // The thread gets the address of this function's own parameter, which stays valid only because
  // the wait below does not return before the thread has ended.
  const HANDLE thread = CreateThread(nullptr, 0, RunWork<Work>, &work, 0, nullptr);
  // A fatal assertion leaves only this helper and not the test that called it, so callers must
  // check their own results afterwards.
  ASSERT_NE(thread, nullptr);
  EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
  CloseHandle(thread);
}

TEST(WindowsLoaderTest, ThreadsStartedAndEndedChangeNothing) {
  const Library library;
  ASSERT_EQ(library.SetBase()(4, 1, 6), RESULT_OK);
  const Bytes reply = ZkrReply();
  // This record stays alive until the end, so the second one is certain to lie in a different
  // block and the comparison cannot be of a block with itself.
  StatusInfo* before = nullptr;
  ASSERT_EQ(library.Create()(&before, reply.data(), Length(reply), 0, PRNSTAT_FORM_ZKR), RESULT_OK);
  std::array<HANDLE, 8> threads{};
  for (auto& thread : threads) {
    thread = CreateThread(nullptr, 0, DoNothing, nullptr, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    // Where threads cannot run side by side, each ends before the next starts.
    if (!ThreadsRunSideBySide()) {
      // The handle of an ended thread stays signalled, so the wait for all eight below still
      // succeeds at once.
      EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
    }
  }
  EXPECT_EQ(
      WaitForMultipleObjects(static_cast<DWORD>(threads.size()), threads.data(), TRUE, INFINITE),
      WAIT_OBJECT_0);
  for (const HANDLE thread : threads) CloseHandle(thread);
  StatusInfo* after = nullptr;
  ASSERT_EQ(library.Create()(&after, reply.data(), Length(reply), 0, PRNSTAT_FORM_ZKR), RESULT_OK);
  // The raw bytes would differ in their pointer fields, as the blocks lie at different addresses;
  // the offsets must not.
  EXPECT_EQ(BlockWithOffsets(after), BlockWithOffsets(before));
  EXPECT_EQ(after->countA, 4u);
  EXPECT_EQ(library.Delete()(before), RESULT_OK);
  EXPECT_EQ(library.Delete()(after), RESULT_OK);
}

TEST(WindowsLoaderTest, ARecordMadeOnOneThreadIsClonedCopiedAndReleasedOnOthers) {
  const Library library;
  ASSERT_EQ(library.SetBase()(4, 1, 6), RESULT_OK);
  const Bytes reply = ZkrReply();
  StatusInfo* record = nullptr;
  StatusInfo* copy = nullptr;
  // The start value stands for a call that was never made, so a thread that did not start is not
  // taken for a success.
  std::int32_t results[4] = {-1, -1, -1, -1};
  OnAnotherThread([&] {
    results[0] = library.Create()(&record, reply.data(), Length(reply), 0, PRNSTAT_FORM_ZKR);
  });
  ASSERT_EQ(results[0], RESULT_OK);
  OnAnotherThread([&] {
    results[1] = library.Clone()(&copy, record);
    results[2] = library.CopyConsume()(record, copy);
  });
  ASSERT_EQ(results[1], RESULT_OK);
  EXPECT_EQ(results[2], RESULT_OK);
  EXPECT_EQ(BlockWithOffsets(copy), BlockWithOffsets(record));
  OnAnotherThread([&] { results[3] = library.Delete()(record); });
  EXPECT_EQ(results[3], RESULT_OK);
  // The original is gone by now, released on another thread, so the copy must not depend on the
  // original's block.
  EXPECT_EQ(copy->statusCode, 4028);
  EXPECT_EQ(library.Delete()(copy), RESULT_OK);
}

struct Sample {
  std::string name;
  Bytes reply;
  // The reply form handed to CreateStatusInfo, chosen by the file's extension.
  std::uint32_t form;
};

std::vector<Sample> ReadSamples() {
  std::vector<Sample> samples;
  for (const auto& entry : std::filesystem::directory_iterator(PRNSTAT_SAMPLES_DIR)) {
    const auto extension = entry.path().extension();
    // Other files in the directory are passed over and do not count as samples.
    if (extension != ".zkr" && extension != ".packet") continue;
    std::ifstream stream(entry.path(), std::ios::binary);
    samples.push_back({entry.path().filename().string(),
                       Bytes(std::istreambuf_iterator<char>(stream), {}),
                       extension == ".zkr" ? PRNSTAT_FORM_ZKR : PRNSTAT_FORM_PACKET});
  }
  // A directory is listed in no set order; sorting by name makes runs and their failure messages
  // comparable.
  std::sort(samples.begin(), samples.end(),
            [](const Sample& a, const Sample& b) { return a.name < b.name; });
  return samples;
}

// Every sample decoded by `library`, each record as BlockWithOffsets gives it.
std::vector<std::vector<std::uint8_t>> DecodeAll(const Library& library,
                                                 const std::vector<Sample>& samples) {
  std::vector<std::vector<std::uint8_t>> records;
  // A freshly loaded module has empty arrays, so each load must be given the same counts before
  // its records can be compared with those of another.
  EXPECT_EQ(library.SetBase()(4, 1, 6), RESULT_OK);
  for (const auto& sample : samples) {
    StatusInfo* record = nullptr;
    EXPECT_EQ(library.Create()(&record, sample.reply.data(), Length(sample.reply), 0, sample.form),
              RESULT_OK)
        << sample.name;
    // A sample that failed adds no entry. The expectation above has already reported it, and the
    // list comes out shorter.
    if (record == nullptr) continue;
    // The bytes must be taken before the release, after which the record may not be read.
    records.push_back(BlockWithOffsets(record));
    EXPECT_EQ(library.Delete()(record), RESULT_OK);
  }
  return records;
}

// The image base and size the DLL file asks for.
struct PreferredImage {
  std::uintptr_t base;
  std::uint32_t size;
};
// The headers are read from the file on disk, because the loader may change the base in the mapped
// copy. On a file that is too short the result is all zero, which the caller refuses by its check
// of the base.
PreferredImage ReadPreferredImage(HMODULE module) {
  char path[MAX_PATH] = {};
  EXPECT_NE(GetModuleFileNameA(module, path, MAX_PATH), 0u);
  std::ifstream stream(path, std::ios::binary);
  const Bytes file(std::istreambuf_iterator<char>(stream), {});
  IMAGE_DOS_HEADER dos{};
  IMAGE_NT_HEADERS32 nt{};
  EXPECT_GE(file.size(), sizeof dos);
  // The expectation above only records the failure, as a fatal one cannot be used in a function
  // that returns a value; this return keeps the copy within the file.
  if (file.size() < sizeof dos) return {};
  std::memcpy(&dos, file.data(), sizeof dos);
  // e_lfanew is the file offset of the NT headers, so the file must reach at least that offset
  // plus their size.
  EXPECT_GE(file.size(), static_cast<std::size_t>(dos.e_lfanew) + sizeof nt);
  if (file.size() < static_cast<std::size_t>(dos.e_lfanew) + sizeof nt) return {};
  std::memcpy(&nt, file.data() + dos.e_lfanew, sizeof nt);
  return {nt.OptionalHeader.ImageBase, nt.OptionalHeader.SizeOfImage};
}

TEST(WindowsLoaderTest, DecodesEverySampleAlikeWhenLoadedAwayFromItsPreferredBase) {
  const std::vector<Sample> samples = ReadSamples();
  ASSERT_GE(samples.size(), 6u) << "samples missing from " << PRNSTAT_SAMPLES_DIR;
  PreferredImage preferred{};
  std::vector<std::vector<std::uint8_t>> expected;
  {
    const Library library;
    ASSERT_NE(library.Handle(), nullptr);
    preferred = ReadPreferredImage(library.Handle());
    ASSERT_NE(preferred.base, 0u);
    // The reference result from the first load. It holds offsets in place of addresses, so it
    // stays comparable after the module has moved.
    expected = DecodeAll(library, samples);
  }
  // The address range can be reserved only once the first load has really left it.
  ASSERT_EQ(GetModuleHandleA(PRNSTAT_MODULE_PATH), nullptr);
  // Reserving commits no memory; it only occupies the addresses, so that the loader has to place
  // the module elsewhere and apply its relocations.
  void* reserved = VirtualAlloc(reinterpret_cast<void*>(preferred.base), preferred.size,
                                MEM_RESERVE, PAGE_NOACCESS);
  ASSERT_EQ(reserved, reinterpret_cast<void*>(preferred.base))
      << "cannot reserve the preferred base";
  {
    const Library library;
    ASSERT_NE(library.Handle(), nullptr);
    const auto base = reinterpret_cast<std::uintptr_t>(library.Handle());
    ASSERT_NE(base, preferred.base) << "the module was not relocated";
    EXPECT_EQ(DecodeAll(library, samples), expected);
    // Table rows point into the image where it was loaded.
    DependTableInfo infos[9] = {};
    const auto query = library.Find<decltype(::GetDependTableInfo)>("GetDependTableInfo");
    // The size is passed in bytes, and the answer is the number of tables, which must fill the
    // array exactly.
    ASSERT_EQ(query(-1, infos, sizeof infos, nullptr), 9);
    for (const auto& info : infos) {
      const auto rows = reinterpret_cast<std::uintptr_t>(info.rows);
      // A pointer that was not relocated would still lie in the reserved range, which cannot
      // overlap the loaded image, and so would fail one of these two limits.
      EXPECT_GE(rows, base) << "table " << info.tableId;
      EXPECT_LT(rows, base + preferred.size) << "table " << info.tableId;
    }
  }
  // With MEM_RELEASE the size must be 0, and the whole reservation is given back.
  VirtualFree(reserved, 0, MEM_RELEASE);
}

// Bytes and blocks in use on every heap of the process, and how many heaps
// fail validation (with Wine's heap checking on, a block whose tail was
// overwritten fails it).
struct HeapUse {
  std::uint64_t bytes = 0;
  std::uint64_t blocks = 0;
  std::uint32_t invalidHeaps = 0;
  // The comparison covers all three members, so one EXPECT_EQ finds a leak as well as a newly
  // damaged heap.
  bool operator==(const HeapUse&) const = default;
};
HeapUse MeasureHeaps() {
  std::array<HANDLE, 64> heaps{};
  // GetProcessHeaps returns the number of heaps even when it exceeds the array, so the count is
  // limited to the 64 entries there are.
  const DWORD count = std::min<DWORD>(GetProcessHeaps(heaps.size(), heaps.data()), heaps.size());
  HeapUse use;
  for (DWORD i = 0; i < count; ++i) {
    // A null block asks for the whole heap to be checked, not a single allocation.
    use.invalidHeaps += HeapValidate(heaps[i], 0, nullptr) ? 0 : 1;
    // The lock is held for the whole walk, as a change by another thread between two steps would
    // upset it.
    HeapLock(heaps[i]);
    // HeapWalk starts at the beginning when the entry is zeroed, and afterwards continues from
    // what it left there.
    PROCESS_HEAP_ENTRY entry{};
    while (HeapWalk(heaps[i], &entry)) {
      // Only allocated blocks count. Free blocks and the heap's own regions also turn up in the
      // walk and are skipped.
      if ((entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) != 0) {
        use.bytes += entry.cbData;
        ++use.blocks;
      }
    }
    HeapUnlock(heaps[i]);
  }
  return use;
}

// Lets a failed comparison print figures in place of raw bytes.
std::ostream& operator<<(std::ostream& out, const HeapUse& use) {
  return out << use.bytes << " bytes in " << use.blocks << " blocks, " << use.invalidHeaps
             << " heaps invalid";
}

// Create, clone, copy and release over many mutated replies. Run by its own
// test with Wine's heap checking on, which reports any overrun or bad free.
TEST(WindowsHeapTest, CyclesOverMutatedRepliesLeaveTheHeapAsItWas) {
  const Library library;
  ASSERT_EQ(library.SetBase()(4, 1, 6), RESULT_OK);
  struct Input {
    Bytes reply;
    std::uint32_t form;
  };
  std::vector<Input> inputs;
  const Bytes zkr = ZkrReply();
  const Bytes packet = PacketImage().StatusCode(4028).Name("Windows host").Encode();
  for (std::size_t i = 0; i < 2000; ++i) {
    const bool isZkr = i % 2 == 0;
    Bytes reply = isZkr ? zkr : packet;
    // The factor scatters the changed positions over the reply. The remainder is taken before any
    // shortening, so the index is always in range.
    const std::size_t position = (i * 7919) % reply.size();
    // Exactly one bit is flipped. As the two forms alternate with i, ZKR replies get bits 0, 2, 4
    // and 6 and packets bits 1, 3, 5 and 7.
    reply[position] = static_cast<std::uint8_t>(reply[position] ^ (1u << (i % 8)));
    // Every fifth reply loses 0 to 10 bytes: i = 5 cuts five, i = 10 cuts ten and i = 55 cuts
    // none.
    if (i % 5 == 0) reply.resize(reply.size() - i % 11);  // some too short
    inputs.push_back({std::move(reply), isZkr ? PRNSTAT_FORM_ZKR : PRNSTAT_FORM_PACKET});
  }
  std::array<std::int32_t, 4> failures{};  // create, clone, copy, delete
  std::size_t made = 0;
  const auto cycles = [&] {
    for (const auto& input : inputs) {
      StatusInfo* record = nullptr;
      if (library.Create()(&record, input.reply.data(), Length(input.reply), 0, input.form) !=
          RESULT_OK) {
        // Refusing a mutated reply is an expected answer. It counts as a failure only if the
        // refused call left a record behind.
        failures[0] += record != nullptr ? 1 : 0;
        continue;
      }
      ++made;
      StatusInfo* copy = nullptr;
      failures[1] += library.Clone()(&copy, record) != RESULT_OK ? 1 : 0;
      failures[2] += library.CopyConsume()(record, copy) != RESULT_OK ? 1 : 0;
      // The original goes first, so the copy's release shows that it does not lean on the
      // original's block.
      failures[3] += library.Delete()(record) != RESULT_OK ? 1 : 0;
      failures[3] += library.Delete()(copy) != RESULT_OK ? 1 : 0;
    }
  };
  cycles();  // the runtime's own first-use allocations happen here
  const HeapUse before = MeasureHeaps();
  EXPECT_EQ(before.invalidHeaps, 0u);
  // The inputs were all built before the first measurement, so a block that these two passes fail
  // to free shows as a difference.
  cycles();
  cycles();
  const HeapUse after = MeasureHeaps();
  EXPECT_EQ(after, before);
  EXPECT_EQ(failures, (std::array<std::int32_t, 4>{}));
  EXPECT_GT(made, inputs.size() / 2) << "most mutated replies still decode";
}

TEST(WindowsLoaderTest, AHugeRequestIsRefusedWithNoMemory) {
  const Library library;
  // 2 GiB and more: fits the module's 32-bit size but no 32-bit process.
  ASSERT_EQ(library.SetBase()(0x10000000u, 0x10000000u, 0), RESULT_OK);
  const Bytes reply = ZkrReply();
  // A non-null start value shows that the failed call itself stores the null checked below.
  StatusInfo* record = reinterpret_cast<StatusInfo*>(0x1);
  // Arrays A and B take four bytes an item, so 0x10000000 items in each make 2 * 1 GiB =
  // 0x80000000 bytes. That stays below 2^32, so the size does not wrap round to a small one and it
  // is the allocation that fails.
  EXPECT_EQ(library.Create()(&record, reply.data(), Length(reply), 0, PRNSTAT_FORM_ZKR),
            ERR_NO_MEMORY);
  EXPECT_EQ(record, nullptr);
}

}  // namespace
}  // namespace prnstat::test
