// The checked module (bin/checked/prnstat.dll beside this program on
// Windows, the checked shared library elsewhere) under misuse: one row per
// misuse a host can make. Each row runs in a child process (this program
// again) while this one reads the lines the child and the module send
// (child_lines.h). The child checks the result and that its heaps are intact
// afterwards (the checked module refuses rather than corrupts) and sends the
// line it expects; the parent checks that the module sent exactly that line,
// and nothing else. The rows that write before a record's start or past its
// end write only into the guard bytes this build puts there.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "checked/child_lines.h"
#include "prnstat.h"
#include "support/case_name.h"
#include "support/loaded_module.h"
#include "support/module_exports.h"
#include "support/reply_builders.h"

#if !defined(PRNSTAT_MODULE_PATH)
#error "PRNSTAT_MODULE_PATH must be defined"
#endif

namespace prnstat::test {
namespace {

PRNSTAT_PRINT_ROWS_BY_NAME

// The records the row has made so far, by the number the module gives each
// in its lines: the Nth block it makes since it was loaded is record #N.
std::map<const void*, std::uint32_t>& RecordNumbers() {
  // Keyed by address, and entries are not erased on release, so a released record can still be
  // named. When the heap hands an address out again, Make overwrites the entry with the newer
  // number.
  static std::map<const void*, std::uint32_t> numbers;
  return numbers;
}
// Raised once per Make call. A row that got a block from the module in another way would shift the
// numbers after it, and the gists compare those numbers.
std::uint32_t blocksMade = 0;

// An address as a line names it: "#N 0x..." for a record the row made,
// "0x..." for anything else.
std::string At(const void* address) {
  // Only a record's exact start address is found. An address 16 bytes into a record gets no
  // number, just as the module's line for it has none.
  const auto found = RecordNumbers().find(address);
  const std::string number =
      found != RecordNumbers().end() ? "#" + std::to_string(found->second) + " " : "";
  return number + Hex(address);
}

constexpr std::string_view kExpectLine = "prnstat-test: expect ";

// What the monitor saw, against the lines the child said it expects, sent
// last; `between` are lines expected after the first of them.
void ExpectTheLinesTheChildExpects(std::vector<std::string> seen,
                                   const std::vector<std::string>& between) {
  // The expected lines are taken from the back and put in at the front, which keeps their order.
  // From {M, expect X, expect Y} the loop builds {Y}, then {X, Y}, and leaves {M} as what the
  // module sent.
  std::vector<std::string> expected;
  while (!seen.empty() && seen.back().rfind(kExpectLine, 0) == 0) {
    expected.insert(expected.begin(), seen.back().substr(kExpectLine.size()));
    seen.pop_back();
  }
  // A child that stopped before its last step sends no expected line. Returning here also protects
  // the insertion below, which needs a first element to stand behind.
  ASSERT_FALSE(expected.empty()) << "the child's lines do not end with those it expects: "
                                 << ::testing::PrintToString(seen);
  expected.insert(expected.begin() + 1, between.begin(), between.end());
  // Equal gists mean the same number of lines in the same order, with the same IDs, calls and
  // numbers; other wording may differ. Addresses can be compared because the child wrote both
  // sides, the module's lines and the expected ones.
  EXPECT_EQ(Gists(seen), Gists(expected))
      << "the lines themselves: " << ::testing::PrintToString(seen);
}

std::uint32_t Length(const Bytes& reply) {
  return static_cast<std::uint32_t>(reply.size());
}

// Declared ahead because MisuseRow's function takes the fixture by reference, while the fixture
// derives from a template over MisuseRow.
class CheckedModuleTest;

// What a row did: the result of the misusing call and the line it expects.
struct Misuse {
  // Compared in the child with the result in the row's table entry, so a wrong code fails there
  // and reaches the parent as an exit code other than 0.
  std::int32_t result;
  // The full text with its "prnstat: " prefix, which Gist needs in order to reduce it. An empty
  // line is not sent as expected.
  std::string line;
  // A line the row has the module send to make the misuse, during which the
  // misuse is made: it reaches the monitor after the misuse's own line.
  std::string vehicle = {};
};

struct MisuseRow {
  const char* name;
  std::int32_t result;
  // A plain function pointer, so the rows' lambdas capture nothing. What they need comes through
  // the fixture, or through a Scene where a hook is involved.
  Misuse (*act)(CheckedModuleTest&);
};

// Gives a row the loaded module and the records it works on. Only the child loads the module: in
// the parent dll stays zeroed and owned_ stays empty, so TearDown makes no call through it. In the
// child the fixture also decides who releases each record, since an extra release or a forgotten
// one would make the module send a further line.
class CheckedModuleTest : public ::testing::TestWithParam<MisuseRow> {
 public:
  void SetUp() override {
    if (!InChild()) return;
    module_.emplace(PRNSTAT_MODULE_PATH);
    ASSERT_TRUE(module_->Loaded()) << PRNSTAT_MODULE_PATH << ": " << module_->Error();
    // FindExports fills dll and has to return an empty string; anything else is shown as the
    // failure.
    ASSERT_EQ(FindExports(*module_, dll), "");
  }
  void TearDown() override {
    // Records go before the module, because dll's functions belong to it and a record still alive
    // would be reported at unload. This runs after the expected lines were sent, so a line caused
    // here would come last and the parent would find no expected line at the end. That is why rows
    // repair an owned record they have damaged.
    for (StatusInfo* record : owned_) dll.DeleteStatusInfo(record);
    Unload();
  }

  // A record of the given counts from a ZKR reply, released at the end.
  StatusInfo* Make(std::uint32_t a = 4, std::uint32_t b = 1, std::uint32_t c = 6) {
    StatusInfo* record = nullptr;
    // The counts are state inside the module that the next CreateStatusInfo takes up. The defaults
    // 4, 1, 6 give a record of 353 bytes.
    dll.SetBaseInfo(a, b, c);
    const Bytes reply = ZkrImage().Encode();
    dll.CreateStatusInfo(&record, reply.data(), Length(reply), 0, PRNSTAT_FORM_ZKR);
    // Back to zero, so the counts of one record do not carry over into a later creation in the
    // same row.
    dll.SetBaseInfo(0, 0, 0);
    ++blocksMade;
    if (record != nullptr) {
      owned_.push_back(record);
      // Replaces the number of an earlier record at the same address, so At names the newest one
      // there.
      RecordNumbers()[record] = blocksMade;
    }
    return record;
  }
  // Made here, released by the row itself.
  StatusInfo* MakeUnowned(std::uint32_t a = 4, std::uint32_t b = 1, std::uint32_t c = 6) {
    StatusInfo* record = Make(a, b, c);
    // Make has just put this record last in owned_, so the last entry is the one to drop. This
    // holds only when the creation succeeded.
    owned_.pop_back();
    return record;
  }
  // Made here and never released: the host's leak that the unload report
  // names. LeakSanitizer is told to look away from it.
  StatusInfo* MakeLeaked() {
#if defined(__SANITIZE_ADDRESS__)
    // Covers allocations only while this object lives, which is during the call below. Records
    // made elsewhere in the test are still checked for leaks.
    const __lsan::ScopedDisabler leakedOnPurpose;
#endif
    return MakeUnowned();
  }
  void Unload() {
    // The unload report is sent while this runs. Calling it again from TearDown does nothing, as
    // the optional is then empty. After it dll must not be used, so a row that unloads must leave
    // nothing in owned_.
    module_.reset();
  }
  // CreateStatusInfo on a reply, whose refusal is the misuse.
  Misuse Create(const Bytes& reply, std::uint32_t form, std::string line) {
    StatusInfo* record = nullptr;
    // The initialisers in braces run from left to right, so the call is made before the line is
    // moved in. The counts are those in force at the time: a row that wants others calls
    // SetBaseInfo first.
    return {dll.CreateStatusInfo(&record, reply.data(), Length(reply), 0, form), std::move(line)};
  }

  // Public, because the rows and the hook callbacks call the module through it.
  Exports dll{};

 private:
  // Optional so that SetUp can load the module in the child alone and a row can unload it before
  // TearDown.
  std::optional<LoadedModule> module_;
  // Records that TearDown releases. A row that releases a record itself takes it from MakeUnowned,
  // or the module would report a second release.
  std::vector<StatusInfo*> owned_;
};

// The same test body serves both processes. The parent takes the first branch and only judges what
// the child sent; the child goes past it, carries out the misuse, checks the result and the heaps,
// and sends its expected lines last.
TEST_P(CheckedModuleTest, SaysWhatIsWrongInOneLineAndLeavesTheHeapIntact) {
  if (!InChild()) {
    const ChildLines child = RunCurrentTestInChild({});
    ASSERT_TRUE(child.ran);
    // A failed check in the child does not stop it from sending its lines, so the exit code is
    // looked at separately from them.
    EXPECT_EQ(child.exitCode, 0u) << "the row failed in the child (its output is above)";
    ExpectTheLinesTheChildExpects(child.lines, {});
    return;
  }
  const MisuseRow& row = GetParam();
  // Sent after SetUp, so a line sent while the module was being loaded comes before it and is
  // dropped by the parent.
  SendStartLine();
  const Misuse misuse = row.act(*this);
  EXPECT_EQ(misuse.result, row.result);
  // Checked after the row and before TearDown, with the row's remaining records still allocated.
  EXPECT_TRUE(HeapsIntact());
  // The misuse's line goes first because it arrives first: the hook makes the misuse before the
  // vehicle line is written. Most rows leave vehicle empty, and then only one expected line is
  // sent.
  for (const std::string& line : {misuse.line, misuse.vehicle}) {
    if (!line.empty()) SendLine(std::string(kExpectLine) + line);
  }
}

// A ZKR reply with one character replaced.
Bytes ZkrWith(std::size_t at, char c) {
  Bytes reply = ZkrImage().Encode();
  // The index counts from 0, as the byte numbers in the module's lines do, and must be below the
  // reply's 245 bytes.
  reply[at] = static_cast<std::uint8_t>(c);
  return reply;
}

// CreateStatusInfo refusing a ZKR reply with a non-hexadecimal digit in its
// first run, and the line it sends for it.
Misuse RefuseNonHexDigitInFirstRun(CheckedModuleTest& t) {
  // The first run starts at byte 17 with the kind pair, bytes 17 and 18, so byte 19 opens pair 1.
  // The line is also the vehicle in SetBaseInfoWhileCreating, where only the refusal's timing
  // matters.
  return t.Create(
      ZkrWith(19, 'G'), PRNSTAT_FORM_ZKR,
      "prnstat: [reply-refused] CreateStatusInfo: ERR_BAD_REPLY: byte 19 is 'G', not a hexadecimal "
      "digit (pair 1 of the first run)");
}

// Must equal the infoSize of a record that Make builds from its default counts; the offsets and
// sizes written into the expected lines rest on it.
constexpr std::uint32_t kRecordSize = 353;  // counts 4, 1, 6

// CopyConsumeData's line for records of 353 bytes (4, 1, 6) and 285 (0, 0, 0).
std::string ShapeLine(const StatusInfo* source, const StatusInfo* destination) {
  // Sizes and counts are fixed text, so this fits only a source from Make(4, 1, 6) and a
  // destination from Make(0, 0, 0).
  return "prnstat: [shapes-differ] CopyConsumeData: source " + At(source) +
         " (353 bytes, counts (4, 1, 6)) and destination " + At(destination) +
         " (285 bytes, counts (0, 0, 0)) differ in shape: ERR_BAD_SIZE, nothing written";
}

// One entry per misuse: its name, the result expected, and a function that commits it and returns
// what happened together with the line expected. An entry must cause exactly the lines it returns.
// It therefore undoes damage to records that TearDown will release, and uses MakeUnowned for
// records whose release is part of the misuse.
const MisuseRow kRows[] = {
    {"ReleasedTwice", ERR_BAD_PARAM,
     [](CheckedModuleTest& t) {
       // Unowned, so that TearDown does not add a third release. At still finds the number after
       // the release, and the line names record #1.
       StatusInfo* record = t.MakeUnowned();
       t.dll.DeleteStatusInfo(record);
       return Misuse{t.dll.DeleteStatusInfo(record),
                     "prnstat: [released-twice] DeleteStatusInfo: record " + At(record) +
                         " was released before (a record released twice)"};
     }},
    {"ReleasedTwiceAfterManyOthers", ERR_BAD_PARAM,
     [](CheckedModuleTest& t) {
       // 200 records made and released since (70 KB): more than a quarantine
       // counted in blocks would keep, well within one counted in bytes.
       StatusInfo* record = t.MakeUnowned();
       t.dll.DeleteStatusInfo(record);
       // 200 times 353 is 70,600 bytes. The first record's address must stay held back all this
       // time: if it were handed out again, its entry in RecordNumbers would change from 1 to a
       // later number.
       for (int i = 0; i < 200; ++i) t.dll.DeleteStatusInfo(t.MakeUnowned());
       return Misuse{t.dll.DeleteStatusInfo(record),
                     "prnstat: [released-twice] DeleteStatusInfo: record " + At(record) +
                         " was released before (a record released twice)"};
     }},
    {"ReleasedTwiceAfterTheQuarantineTurnedOver", ERR_BAD_PARAM,
     [](CheckedModuleTest& t) {
       // 3,500 records made and released since (1.2 MB): the quarantine
       // keeps the newest 1 MiB of them (2,970 of 353 bytes) and has given
       // the first back to the heap, which may have handed its address out
       // again. The stale pointer is then named by the kept block it lies in,
       // or as no record at all.
       StatusInfo* record = t.MakeUnowned();
       t.dll.DeleteStatusInfo(record);
       std::vector<StatusInfo*> since;
       // The addresses are kept for arithmetic only; the released blocks behind them are not read.
       for (int i = 0; i < 3500; ++i) {
         since.push_back(t.MakeUnowned());
         t.dll.DeleteStatusInfo(since.back());
       }
       // 1,048,576 / 353 is 2970.47, rounded down to 2970 whole records. Of the 3500 made, those
       // at index 530 to 3499 are still kept.
       constexpr std::size_t kKept = (std::size_t{1} << 20) / kRecordSize;
       // Hex and not At: RecordNumbers still has a number for this address, but the module has
       // forgotten the block and writes the address alone.
       std::string line = "prnstat: [not-a-record] DeleteStatusInfo: record " + Hex(record) +
                          " is not a record this module made";
       for (std::size_t i = since.size() - kKept; i < since.size(); ++i) {
         // Negative when the stale address lies before the kept record. Only the difference
         // between the addresses is used.
         const std::ptrdiff_t offset =
             reinterpret_cast<const char*>(record) - reinterpret_cast<const char*>(since[i]);
         constexpr std::ptrdiff_t kGuard = 16;
         // The address was handed out again and released again. Make has stored the later number
         // for it, so At gives the number of the kept block, not 1.
         if (offset == 0) {
           line = "prnstat: [released-twice] DeleteStatusInfo: record " + At(record) +
                  " was released before (a record released twice)";
         } else if (offset >= -kGuard && offset < std::ptrdiff_t{kRecordSize} + kGuard) {
           line += ": it lies " + std::to_string(offset < 0 ? -offset : offset) +
                   (offset < 0 ? " bytes before record " : " bytes into record ") + At(since[i]) +
                   ", released before";
         }
       }
       return Misuse{t.dll.DeleteStatusInfo(record), line};
     }},
    {"ClonedAfterRelease", ERR_BAD_PARAM,
     [](CheckedModuleTest& t) {
       StatusInfo* record = t.MakeUnowned();
       t.dll.DeleteStatusInfo(record);
       StatusInfo* copy = nullptr;
       // The released record is the source, so the ID is used-after-release and not
       // released-twice, which only DeleteStatusInfo's lines carry here.
       return Misuse{t.dll.CloneStatusInfo(&copy, record),
                     "prnstat: [used-after-release] CloneStatusInfo: source " + At(record) +
                         " was released before (a record used after its release)"};
     }},
    {"CopiedFromAfterRelease", ERR_BAD_PARAM,
     [](CheckedModuleTest& t) {
       StatusInfo* record = t.MakeUnowned();
       // The destination is valid and made second, as #2, so the only thing wrong is the released
       // source, #1. TearDown releases the destination.
       StatusInfo* destination = t.Make();
       t.dll.DeleteStatusInfo(record);
       return Misuse{t.dll.CopyConsumeData(record, destination),
                     "prnstat: [used-after-release] CopyConsumeData: source " + At(record) +
                         " was released before (a record used after its release)"};
     }},
    {"CopiedIntoAfterRelease", ERR_BAD_PARAM,
     [](CheckedModuleTest& t) {
       StatusInfo* source = t.Make();
       StatusInfo* record = t.MakeUnowned();
       t.dll.DeleteStatusInfo(record);
       // The reverse of the row before: the source is alive and the released record, #2, is the
       // destination. The line must name the argument that is at fault.
       return Misuse{t.dll.CopyConsumeData(source, record),
                     "prnstat: [used-after-release] CopyConsumeData: destination " + At(record) +
                         " was released before (a record used after its release)"};
     }},
    {"StackAddressReleased", ERR_BAD_PARAM,
     [](CheckedModuleTest& t) {
       // Never made by the module, so At has no number for it and the line ends without a nearby
       // record.
       StatusInfo onStack{};
       return Misuse{t.dll.DeleteStatusInfo(&onStack),
                     "prnstat: [not-a-record] DeleteStatusInfo: record " + At(&onStack) +
                         " is not a record this module made"};
     }},
    {"HeapCopyOfARecordCloned", ERR_BAD_PARAM,
     [](CheckedModuleTest& t) {
       // A whole, consistent record, but in a block the host made.
       const StatusInfo* record = t.Make();
       // Copies all infoSize bytes, so the contents match a real record and only the address can
       // give the block away.
       void* block = std::malloc(record->infoSize);
       std::memcpy(block, record, record->infoSize);
       StatusInfo* copy = nullptr;
       Misuse misuse{t.dll.CloneStatusInfo(&copy, static_cast<StatusInfo*>(block)),
                     "prnstat: [not-a-record] CloneStatusInfo: source " + At(block) +
                         " is not a record this module made"};
       // Freed only after the call, which is handed the block while it is still allocated. The
       // original record stays owned and is released in TearDown.
       std::free(block);
       return misuse;
     }},
    {"AddressInsideARecordReleased", ERR_BAD_PARAM,
     [](CheckedModuleTest& t) {
       StatusInfo* record = t.Make();
       // Only the address is passed on; this row does not read through it. The refused release
       // leaves the record itself alive for TearDown.
       auto* inside = reinterpret_cast<StatusInfo*>(reinterpret_cast<char*>(record) + 16);
       return Misuse{t.dll.DeleteStatusInfo(inside),
                     "prnstat: [not-a-record] DeleteStatusInfo: record " + At(inside) +
                         " is not a record this module made: it lies 16 bytes into record " +
                         At(record)};
     }},
    {"NullReleased", ERR_BAD_PARAM,
     [](CheckedModuleTest& t) {
       return Misuse{t.dll.DeleteStatusInfo(nullptr),
                     "prnstat: [null-argument] DeleteStatusInfo: record is null"};
     }},
    {"WrittenBeforeItsStartThenCloned", ERR_BAD_PARAM,
     [](CheckedModuleTest& t) {
       StatusInfo* record = t.Make();
       // The guard is 16 bytes long, so byte -4 is guard byte 16 - 4 = 12. All four bytes up to
       // the record's start are overwritten with 0x41, and the line names the first of them.
       auto* const before = reinterpret_cast<unsigned char*>(record) - 4;
       std::memset(before, 'A', 4);
       StatusInfo* copy = nullptr;
       const std::int32_t result = t.dll.CloneStatusInfo(&copy, record);
       // Puts the guard's 0xFD back. TearDown still has to release this record, and a damaged
       // guard would bring a second line.
       std::memset(before, 0xFD, 4);
       return Misuse{result, "prnstat: [written-outside] CloneStatusInfo: source " + At(record) +
                                 ": bytes written before its start (byte -4, guard byte 12 of "
                                 "16, is 0x41, not 0xFD)"};
     }},
    {"WrittenBeforeItsStartThenReleased", ERR_BAD_PARAM,
     [](CheckedModuleTest& t) {
       StatusInfo* record = t.MakeUnowned();
       // Byte -16 is guard byte 0, the farthest one before the record. Nothing is put back here:
       // the record is unowned, so TearDown does not touch it.
       reinterpret_cast<unsigned char*>(record)[-16] = 0;
       return Misuse{t.dll.DeleteStatusInfo(record),
                     "prnstat: [written-outside] DeleteStatusInfo: record " + At(record) +
                         ": bytes written before its start (byte -16, guard byte 0 of 16, is "
                         "0x00, not 0xFD)"};
     }},
    {"PointerIntoTheGuardBeforeARecord", ERR_BAD_PARAM,
     [](CheckedModuleTest& t) {
       StatusInfo* record = t.Make();
       // Eight bytes before the start is inside the 16-byte guard, so the line can still say which
       // record the address belongs to.
       auto* const before = reinterpret_cast<StatusInfo*>(reinterpret_cast<char*>(record) - 8);
       return Misuse{t.dll.DeleteStatusInfo(before),
                     "prnstat: [not-a-record] DeleteStatusInfo: record " + At(before) +
                         " is not a record this module made: it lies 8 bytes before record " +
                         At(record)};
     }},
    {"PointerToTheLastGuardByteAfterARecord", ERR_BAD_PARAM,
     [](CheckedModuleTest& t) {
       StatusInfo* record = t.Make();
       // 353 + 15 = 368 is the last offset at which the record is still named. The next row goes
       // one byte further.
       auto* const past =
           reinterpret_cast<StatusInfo*>(reinterpret_cast<char*>(record) + kRecordSize + 15);
       return Misuse{t.dll.DeleteStatusInfo(past),
                     "prnstat: [not-a-record] DeleteStatusInfo: record " + At(past) +
                         " is not a record this module made: it lies 368 bytes into record " +
                         At(record)};
     }},
    {"PointerJustPastTheGuardAfterARecord", ERR_BAD_PARAM,
     [](CheckedModuleTest& t) {
       StatusInfo* record = t.Make();
       // 353 + 16 = 369 is the first offset beyond the guard. The expected line therefore ends
       // without "it lies" and names no record.
       auto* const past =
           reinterpret_cast<StatusInfo*>(reinterpret_cast<char*>(record) + kRecordSize + 16);
       return Misuse{t.dll.DeleteStatusInfo(past),
                     "prnstat: [not-a-record] DeleteStatusInfo: record " + At(past) +
                         " is not a record this module made"};
     }},
    {"WrittenPastItsEndThenCloned", ERR_BAD_PARAM,
     [](CheckedModuleTest& t) {
       StatusInfo* record = t.Make();
       // Offset 353 + 2 = 355 is guard byte 2. Guard bytes 0 and 1 stay intact, so the check has
       // to look past the first one.
       reinterpret_cast<char*>(record)[record->infoSize + 2] = 'A';
       StatusInfo* copy = nullptr;
       const std::int32_t result = t.dll.CloneStatusInfo(&copy, record);
       // Restored for TearDown's release, once the result has been taken.
       reinterpret_cast<unsigned char*>(record)[record->infoSize + 2] = 0xFD;
       return Misuse{result, "prnstat: [written-outside] CloneStatusInfo: source " + At(record) +
                                 ": bytes written past its end (byte 355, guard byte 2 of 16, "
                                 "is 0x41, not 0xFD)"};
     }},
    {"WrittenPastItsEndThenCopiedInto", ERR_BAD_PARAM,
     [](CheckedModuleTest& t) {
       StatusInfo* source = t.Make();
       StatusInfo* record = t.Make();
       // Offset 353 is guard byte 0, the first byte after the record. The source is sound, so the
       // line must name the destination.
       reinterpret_cast<char*>(record)[record->infoSize] = 0;
       const std::int32_t result = t.dll.CopyConsumeData(source, record);
       reinterpret_cast<unsigned char*>(record)[record->infoSize] = 0xFD;
       return Misuse{result, "prnstat: [written-outside] CopyConsumeData: destination " +
                                 At(record) +
                                 ": bytes written past its end (byte 353, guard byte 0 of 16, "
                                 "is 0x00, not 0xFD)"};
     }},
    {"WrittenPastItsEndThenReleased", ERR_BAD_PARAM,
     [](CheckedModuleTest& t) {
       StatusInfo* record = t.MakeUnowned();
       // Offset 353 + 15 = 368 is guard byte 15, the last one, so the whole guard has to be
       // compared to find it. 'z' is 0x7A.
       reinterpret_cast<char*>(record)[record->infoSize + 15] = 'z';
       return Misuse{t.dll.DeleteStatusInfo(record),
                     "prnstat: [written-outside] DeleteStatusInfo: record " + At(record) +
                         ": bytes written past its end (byte 368, guard byte 15 of 16, is "
                         "0x7A, not 0xFD)"};
     }},
    {"InfoSizeChanged", ERR_BAD_PARAM,
     [](CheckedModuleTest& t) {
       StatusInfo* record = t.Make();
       // 357 instead of 353. The line gives both values, so the module must know the size from
       // somewhere other than this field.
       record->infoSize = kRecordSize + 4;
       StatusInfo* copy = nullptr;
       const std::int32_t result = t.dll.CloneStatusInfo(&copy, record);
       // The true size goes back before TearDown, whose release would otherwise report the header
       // too.
       record->infoSize = kRecordSize;
       return Misuse{result, "prnstat: [header-changed] CloneStatusInfo: source " + At(record) +
                                 ": header field infoSize is 357, not 353 as the record was made "
                                 "(size 353, counts 4, 1, 6)"};
     }},
    {"ReleasedWithItsHeaderChanged", ERR_BAD_PARAM,
     [](CheckedModuleTest& t) {
       StatusInfo* record = t.MakeUnowned();
       // Left changed: the record is unowned, and the release below is the only one it gets.
       record->countA = 3;
       return Misuse{t.dll.DeleteStatusInfo(record),
                     "prnstat: [header-changed] DeleteStatusInfo: record " + At(record) +
                         ": header field countA is 3, not 4 as the record was made "
                         "(size 353, counts 4, 1, 6)"};
     }},
    {"CountChanged", ERR_BAD_PARAM,
     [](CheckedModuleTest& t) {
       StatusInfo* source = t.Make();
       StatusInfo* record = t.Make();
       // Only the destination's header is altered, from 1 to 2. The expected result is
       // ERR_BAD_PARAM and not ERR_BAD_SIZE, so the changed header is reported ahead of any
       // difference in shape.
       record->countB = 2;
       const std::int32_t result = t.dll.CopyConsumeData(source, record);
       record->countB = 1;
       return Misuse{result, "prnstat: [header-changed] CopyConsumeData: destination " +
                                 At(record) +
                                 ": header field countB is 2, not 1 as the record was made "
                                 "(size 353, counts 4, 1, 6)"};
     }},
    {"AreaPointerChanged", ERR_BAD_PARAM,
     [](CheckedModuleTest& t) {
       StatusInfo* record = t.Make();
       // The field's 32 bits, whether it is a pointer (32-bit builds) or the
       // low half of one (64-bit).
       static_assert(sizeof record->itemsB == sizeof(std::uint32_t));
       std::uint32_t itemsB = 0;
       // Read and written through memcpy as 32 plain bits, so the same code works whatever type
       // the field has in the build.
       std::memcpy(&itemsB, &record->itemsB, sizeof itemsB);
       // One item further on, a value that still looks like an address near the area. Comparing
       // with the exact place is what finds it.
       const std::uint32_t moved = itemsB + sizeof(LevelItem);
       std::memcpy(&record->itemsB, &moved, sizeof moved);
       StatusInfo* copy = nullptr;
       const std::int32_t result = t.dll.CloneStatusInfo(&copy, record);
       // Restored before TearDown. The expected line is built from the two saved values, not from
       // the field.
       std::memcpy(&record->itemsB, &itemsB, sizeof itemsB);
       const auto address = [](std::uint32_t field) {
         // Widened to pointer size first, so Hex writes the field's 32 bits as 8 digits in 64-bit
         // builds as well.
         return Hex(reinterpret_cast<const void*>(static_cast<std::uintptr_t>(field)));
       };
       return Misuse{result, "prnstat: [header-changed] CloneStatusInfo: source " + At(record) +
                                 ": header field itemsB is " + address(moved) + ", not " +
                                 address(itemsB) +
                                 " where its area lies (size 353, counts 4, 1, 6)"};
     }},
    {"CopiedBetweenSizes", ERR_BAD_SIZE,
     [](CheckedModuleTest& t) {
       // The records hold 353 and 285 bytes. Both are sound and stay owned, so the shapes are the
       // only thing to report.
       StatusInfo* source = t.Make(4, 1, 6);
       StatusInfo* destination = t.Make(0, 0, 0);
       return Misuse{t.dll.CopyConsumeData(source, destination), ShapeLine(source, destination)};
     }},
    {"CopiedBetweenCountsOfOneSize", ERR_BAD_SIZE,
     [](CheckedModuleTest& t) {
       StatusInfo* source = t.Make(4, 1, 6);
       // 4 + 1 and 2 + 3 give the same total, and both records take 353 bytes. Comparing sizes
       // alone would let this pair through; the counts have to be compared too. The line also
       // differs from ShapeLine in saying that some header fields were copied.
       StatusInfo* destination = t.Make(2, 3, 6);
       return Misuse{t.dll.CopyConsumeData(source, destination),
                     "prnstat: [shapes-differ] CopyConsumeData: source " + At(source) +
                         " (353 bytes, counts (4, 1, 6)) and destination " + At(destination) +
                         " (353 bytes, counts (2, 3, 6)) differ in shape: ERR_BAD_SIZE, only the "
                         "consumable header fields copied"};
     }},
    {"ReleasedWhileCopiedInto", ERR_BAD_PARAM,
     [](CheckedModuleTest& t) {
       // CopyConsumeData between shapes says so while it holds both
       // records; DeleteStatusInfo comes for its destination then.
       struct Scene {
         CheckedModuleTest* test;
         StatusInfo* source;
         StatusInfo* destination;
         // Filled in by the hook. The braces are evaluated from left to right, so the source is
         // record #1 and the destination #2.
         std::int32_t result;
       } scene{&t, t.Make(4, 1, 6), t.Make(0, 0, 0), 0};
       // Lives until the row returns, so the hook is gone before TearDown makes its own calls. The
       // callback captures nothing and reaches the row's data through the context pointer.
       const OnFirstLine hook(
           [](void* context) {
             auto& s = *static_cast<Scene*>(context);
             s.result = s.test->dll.DeleteStatusInfo(s.destination);
           },
           &scene);
       // This outer call sends the shape line, and the hook makes the release while that line is
       // on its way. Its ERR_BAD_SIZE is expected and is not the result the row reports.
       EXPECT_EQ(t.dll.CopyConsumeData(scene.source, scene.destination), ERR_BAD_SIZE);
       // Had the hook not run, scene.result would still be its initial 0 and say nothing about the
       // release.
       EXPECT_TRUE(hook.Ran());
       return Misuse{scene.result,
                     "prnstat: [in-use] DeleteStatusInfo: record " + At(scene.destination) +
                         " is in use by CopyConsumeData at the same time (a record handed to two "
                         "calls at once)",
                     ShapeLine(scene.source, scene.destination)};
     }},
    {"CopiedIntoWhileCopiedFrom", ERR_BAD_PARAM,
     [](CheckedModuleTest& t) {
       struct Scene {
         CheckedModuleTest* test;
         StatusInfo* source;
         StatusInfo* destination;
         StatusInfo* other;
         std::int32_t result;
       } scene{&t, t.Make(4, 1, 6), t.Make(0, 0, 0), t.Make(4, 1, 6), 0};
       // The same device as in the row before, but the second call is a copy into the record that
       // the first call is reading from.
       const OnFirstLine hook(
           [](void* context) {
             auto& s = *static_cast<Scene*>(context);
             // other and source both have the counts 4, 1, 6, so their shapes agree and being in
             // use is the only ground for refusal.
             s.result = s.test->dll.CopyConsumeData(s.other, s.source);
           },
           &scene);
       EXPECT_EQ(t.dll.CopyConsumeData(scene.source, scene.destination), ERR_BAD_SIZE);
       EXPECT_TRUE(hook.Ran());
       return Misuse{scene.result,
                     "prnstat: [in-use] CopyConsumeData: destination " + At(scene.source) +
                         " is in use by CopyConsumeData at the same time (a record handed to two "
                         "calls at once)",
                     ShapeLine(scene.source, scene.destination)};
     }},
    {"SetBaseInfoWhileCreating", ERR_BAD_PARAM,
     [](CheckedModuleTest& t) {
       // CreateStatusInfo says why it refuses a reply while it still runs.
       struct Scene {
         CheckedModuleTest* test;
         std::int32_t result;
       } scene{&t, 0};
       const OnFirstLine hook(
           [](void* context) {
             auto& s = *static_cast<Scene*>(context);
             // Runs inside CreateStatusInfo, on its thread, before that call has returned its
             // refusal. This is what the "1 CreateStatusInfo call runs" in the expected line
             // counts.
             s.result = s.test->dll.SetBaseInfo(4, 1, 6);
           },
           &scene);
       // The refusal is only the means here. Its result is checked on the spot and its line
       // becomes the vehicle.
       const Misuse refused = RefuseNonHexDigitInFirstRun(t);
       EXPECT_EQ(refused.result, ERR_BAD_REPLY);
       EXPECT_TRUE(hook.Ran());
       // Make calls SetBaseInfo itself, now with no creation running, so the earlier refusal must
       // not have left the counts locked.
       StatusInfo* record = t.Make(0, 0, 0);  // counts set afterwards are taken again
       EXPECT_EQ(record->countA, 0u);
       return Misuse{scene.result,
                     "prnstat: [counts-while-creating] SetBaseInfo: called while 1 "
                     "CreateStatusInfo call runs: counts (4, "
                     "1, 6) not taken, (0, 0, 0) stay",
                     refused.line};
     }},
    {"NonHexDigitInFirstRun", ERR_BAD_REPLY, &RefuseNonHexDigitInFirstRun},
    {"NonHexDigitInKindPair", ERR_BAD_REPLY,
     [](CheckedModuleTest& t) {
       // Byte 18 is the second digit of the kind pair, bytes 17 and 18. The bad digit must be
       // reported before the kind is judged, so the result is ERR_BAD_REPLY and not
       // ERR_UNEXPECTED_REPLY.
       return t.Create(
           ZkrWith(18, ' '), PRNSTAT_FORM_ZKR,
           "prnstat: [reply-refused] CreateStatusInfo: ERR_BAD_REPLY: byte 18 is ' ', not a "
           "hexadecimal digit (pair 0 of the first run)");
     }},
    {"NonHexDigitInSecondRun", ERR_BAD_REPLY,
     [](CheckedModuleTest& t) {
       // Byte 244 is the last of the reply's 245, so the check has to reach the very end. 0x07 is
       // not printable and appears in hexadecimal instead of quotes.
       return t.Create(
           ZkrWith(244, 0x07), PRNSTAT_FORM_ZKR,
           "prnstat: [reply-refused] CreateStatusInfo: ERR_BAD_REPLY: byte 244 is 0x07, not a "
           "hexadecimal digit (pair 61 of the second run)");
     }},
    {"NotTheZkrPrefix", ERR_BAD_REPLY,
     [](CheckedModuleTest& t) {
       // Counted from 0, byte 5 of "@ZKR STATUS CODE=" is the S after the blank. The prefix has 17
       // characters, which is why the kind pair starts at byte 17.
       return t.Create(ZkrWith(5, 'X'), PRNSTAT_FORM_ZKR,
                       "prnstat: [reply-refused] CreateStatusInfo: ERR_BAD_REPLY: byte 5 is 'X', "
                       "not 'S' of the "
                       "ZKR prefix \"@ZKR STATUS CODE=\" (form 1 asks for a ZKR reply)");
     }},
    {"NotAStatusReply", ERR_UNEXPECTED_REPLY,
     [](CheckedModuleTest& t) {
       // 0x52 is two valid digits, so the reply can be read but is of another kind. That is why
       // the result differs from the rows with bad digits.
       return t.Create(
           ZkrImage().Kind(0x52).Encode(), PRNSTAT_FORM_ZKR,
           "prnstat: [reply-refused] CreateStatusInfo: ERR_UNEXPECTED_REPLY: bytes 17 and 18 give "
           "the reply's kind 0x52, not 0x51, a status reply's");
     }},
    {"ZkrReplyTooShort", ERR_BAD_SIZE,
     [](CheckedModuleTest& t) {
       Bytes reply = ZkrImage().Encode();
       // One byte short: 245 becomes 244.
       reply.pop_back();
       return t.Create(reply, PRNSTAT_FORM_ZKR,
                       "prnstat: [reply-refused] CreateStatusInfo: ERR_BAD_SIZE: replyLength is "
                       "244, a ZKR reply "
                       "is read to byte 245");
     }},
    {"PacketReplyTooShort", ERR_BAD_SIZE,
     [](CheckedModuleTest& t) {
       // A complete ZKR reply, asked for in the other form. Its 245 bytes are fewer than the 251 a
       // packet needs, and the length is reported before the missing signature.
       return t.Create(
           ZkrImage().Encode(), PRNSTAT_FORM_PACKET,
           "prnstat: [reply-refused] CreateStatusInfo: ERR_BAD_SIZE: replyLength is 245, a status "
           "packet is read to byte 251");
     }},
    {"NoPacketSignature", ERR_BAD_REPLY,
     [](CheckedModuleTest& t) {
       // This signature byte must match exactly, so 0xC3 is refused for being one off 0xC2.
       return t.Create(
           PacketImage().Byte(16, 0xC3).Encode(), PRNSTAT_FORM_PACKET,
           "prnstat: [reply-refused] CreateStatusInfo: ERR_BAD_REPLY: byte 16 is 0xC3, not 0xC2 of "
           "the packet's signature (form 0 asks for a status packet)");
     }},
    {"PacketSignatureBelowItsLeast", ERR_BAD_REPLY,
     [](CheckedModuleTest& t) {
       // This signature byte has a lower bound instead of one fixed value; 0x10 is below 0xF7.
       return t.Create(PacketImage().Byte(3, 0x10).Encode(), PRNSTAT_FORM_PACKET,
                       "prnstat: [reply-refused] CreateStatusInfo: ERR_BAD_REPLY: byte 3 is 0x10, "
                       "below 0xF7 of "
                       "the packet's signature (form 0 asks for a status packet)");
     }},
    {"Code16WithoutDetailState2", ERR_FAILED,
     [](CheckedModuleTest& t) {
       // Signature and length are in order here. The reply fails on two fields that do not go
       // together, status code 16 with detail state 3, and gives ERR_FAILED.
       return t.Create(PacketImage().StatusCode(16).DetailState(3).Encode(), PRNSTAT_FORM_PACKET,
                       "prnstat: [reply-refused] CreateStatusInfo: ERR_FAILED: status code 16 "
                       "needs detail state "
                       "2 (byte 17), the packet has 3");
     }},
    {"StatusCodeZero", ERR_BAD_PARAM,
     [](CheckedModuleTest& t) {
       // Every digit can be read and the kind is right, so it is the value 0 itself that is
       // refused, with ERR_BAD_PARAM.
       return t.Create(ZkrImage().StatusCode(0).Encode(), PRNSTAT_FORM_ZKR,
                       "prnstat: [reply-refused] CreateStatusInfo: ERR_BAD_PARAM: the reply's "
                       "status code is 0, "
                       "which no status has");
     }},
    {"CountsBeyondTheForm", ERR_BAD_PARAM,
     [](CheckedModuleTest& t) {
       // Only the first count is too large, 5 against 4; 1 and 6 are within 50 and 6. SetBaseInfo
       // sends no line for it, and the refusal comes from the creation.
       t.dll.SetBaseInfo(5, 1, 6);
       return t.Create(ZkrImage().Encode(), PRNSTAT_FORM_ZKR,
                       "prnstat: [reply-refused] CreateStatusInfo: ERR_BAD_PARAM: the SetBaseInfo "
                       "counts (5, 1, "
                       "6) exceed what a ZKR reply carries (4, 50, 6)");
     }},
    {"BlockBeyond32Bits", ERR_BAD_PARAM,
     [](CheckedModuleTest& t) {
       // 4294967295 is also far above the form's limit of 4, yet the expected line speaks of the
       // block's size, so that check has to come first.
       t.dll.SetBaseInfo(UINT32_MAX, 1, 1);
       return t.Create(
           ZkrImage().Encode(), PRNSTAT_FORM_ZKR,
           "prnstat: [reply-refused] CreateStatusInfo: ERR_BAD_PARAM: the SetBaseInfo counts "
           "(4294967295, 1, 1) give a block beyond 32 bits");
     }},
    {"NullReply", ERR_BAD_PARAM,
     [](CheckedModuleTest& t) {
       StatusInfo* record = nullptr;
       // The length 245 is right for a ZKR reply, so the null pointer is the only thing wrong.
       return Misuse{t.dll.CreateStatusInfo(&record, nullptr, 245, 0, PRNSTAT_FORM_ZKR),
                     "prnstat: [null-argument] CreateStatusInfo: ERR_BAD_PARAM: reply is null"};
     }},
    {"OneRecordAliveAtUnload", RESULT_OK,
     [](CheckedModuleTest& t) {
       StatusInfo* alive = t.MakeLeaked();
       // Unloading within the row brings the report ahead of the expected lines. The leaked record
       // is not in owned_, so TearDown has nothing to release through the unloaded module.
       t.Unload();
       return Misuse{
           RESULT_OK,
           "prnstat: [alive-at-unload] unload: module unloaded with 1 record still alive: " +
               At(alive)};
     }},
    {"RecordsAliveAtUnload", RESULT_OK,
     [](CheckedModuleTest& t) {
       std::vector<StatusInfo*> alive;
       // Made in order as records #1 to #5. The report lists four of them, newest first, from
       // alive[4] (#5) to alive[1] (#2), and counts the remaining #1 as "1 more".
       for (int i = 0; i < 5; ++i) alive.push_back(t.MakeLeaked());
       t.Unload();
       return Misuse{
           RESULT_OK,
           "prnstat: [alive-at-unload] unload: module unloaded with 5 records still alive: " +
               At(alive[4]) + ", " + At(alive[3]) + ", " + At(alive[2]) + ", " + At(alive[1]) +
               " and 1 more"};
     }},
};
// gtest requires the names made here to be unique. The parent also depends on them, as it picks
// the child's single row by the full test name.
INSTANTIATE_TEST_SUITE_P(Misuse, CheckedModuleTest, ::testing::ValuesIn(kRows), CaseName{});

}  // namespace
}  // namespace prnstat::test
