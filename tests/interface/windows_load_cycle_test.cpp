// prnstat.dll's entry routine through real loads, unloads and threads: a
// module loaded again starts afresh, threads started and ended change
// nothing, and a record made on one thread is used and released on others.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <array>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "interface/windows_loader.h"
#include "prnstat.h"
#include "support/loaded_module.h"
#include "support/module_exports.h"
#include "support/relative_block.h"
#include "support/side_by_side_threads.h"

namespace prnstat::test {
namespace {

// These tests load the module, make records from one ZKR reply and check that module state follows
// loads, not threads. The counts given to SetBaseInfo are that state: they show up in records made
// later and must be gone after an unload. The fixture sets them once for the thread tests, which
// either start idle threads between two records or pass one record from thread to thread through
// OnAnotherThread. Each record is released through the exports while its module is still loaded.
TEST(WindowsLoaderTest, AModuleLoadedAgainStartsWithEmptyArrays) {
  const Bytes reply = ZkrReply();
  {
    const LoadedModule first(PRNSTAT_MODULE_PATH);
    ASSERT_TRUE(first.Loaded()) << first.Error();
    Exports exports;
    ASSERT_EQ(FindExports(first, exports), "");
    ASSERT_EQ(exports.SetBaseInfo(4, 1, 6), RESULT_OK);
    StatusInfo* record = nullptr;
    ASSERT_EQ(exports.CreateStatusInfo(&record, reply.data(), Length(reply), 0, PRNSTAT_FORM_ZKR),
              RESULT_OK);
    EXPECT_EQ(record->countA, 4u);
    EXPECT_EQ(exports.DeleteStatusInfo(record), RESULT_OK);
  }
  // Leaving the block must have dropped the last reference. Otherwise the next load would only
  // find the module still mapped, with counts 4, 1 and 6 in place.
  ASSERT_EQ(GetModuleHandleA(PRNSTAT_MODULE_PATH), nullptr) << "the module was not unloaded";
  const LoadedModule second(PRNSTAT_MODULE_PATH);
  ASSERT_TRUE(second.Loaded()) << second.Error();
  Exports exports;
  ASSERT_EQ(FindExports(second, exports), "");
  StatusInfo* record = nullptr;
  ASSERT_EQ(exports.CreateStatusInfo(&record, reply.data(), Length(reply), 0, PRNSTAT_FORM_ZKR),
            RESULT_OK);
  EXPECT_EQ(record->countA, 0u);
  EXPECT_EQ(record->countB, 0u);
  EXPECT_EQ(record->countC, 0u);
  // With no count entries only the fixed parts remain: by the sum in consumer.c, 269 + 0 + 0 + 0 +
  // 16 = 285.
  EXPECT_EQ(record->infoSize, 285u);
  EXPECT_EQ(exports.DeleteStatusInfo(record), RESULT_OK);
}

template <typename Work>
DWORD WINAPI RunWork(LPVOID work) {
  (*static_cast<Work*>(work))();
  return 0;
}
// The body can be empty because a thread's start and end are themselves what Windows reports to a
// DLL's entry routine, unless the DLL has turned those calls off.
DWORD WINAPI DoNothing(LPVOID) {
  return 0;
}

// Runs `work` on a new thread and waits for it to end.
template <typename Work>
void OnAnotherThread(Work work) {
  // The thread gets the address of this function's own parameter, so the wait below must finish
  // before returning. It also lets callers capture locals by reference.
  const HANDLE thread = CreateThread(nullptr, 0, RunWork<Work>, &work, 0, nullptr);
  ASSERT_NE(thread, nullptr);
  EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
  CloseHandle(thread);
}

// The module loaded, its exports found and the counts (4, 1, 6) set, with a
// ZKR reply to make records from.
class WindowsThreadsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(FindExports(library, exports), "");
    ASSERT_EQ(exports.SetBaseInfo(4, 1, 6), RESULT_OK);
  }

  const LoadedModule library{PRNSTAT_MODULE_PATH};
  Exports exports;
  const Bytes reply = ZkrReply();
};

TEST_F(WindowsThreadsTest, ThreadsStartedAndEndedChangeNothing) {
  StatusInfo* before = nullptr;
  ASSERT_EQ(exports.CreateStatusInfo(&before, reply.data(), Length(reply), 0, PRNSTAT_FORM_ZKR),
            RESULT_OK);
  std::array<HANDLE, 8> threads{};
  for (auto& thread : threads) {
    thread = CreateThread(nullptr, 0, DoNothing, nullptr, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    // Where threads cannot run side by side, each ends before the next starts.
    if (!ThreadsRunSideBySide()) {
      // A thread's handle stays signalled after the thread ends, so the wait for all eight below
      // still succeeds.
      EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
    }
  }
  EXPECT_EQ(
      WaitForMultipleObjects(static_cast<DWORD>(threads.size()), threads.data(), TRUE, INFINITE),
      WAIT_OBJECT_0);
  for (const HANDLE thread : threads) CloseHandle(thread);
  StatusInfo* after = nullptr;
  ASSERT_EQ(exports.CreateStatusInfo(&after, reply.data(), Length(reply), 0, PRNSTAT_FORM_ZKR),
            RESULT_OK);
  // Both records are alive and so lie at different addresses, hence the comparison through
  // RelativeBlock.
  EXPECT_EQ(RelativeBlock(*after), RelativeBlock(*before));
  EXPECT_EQ(after->countA, 4u);
  EXPECT_EQ(exports.DeleteStatusInfo(before), RESULT_OK);
  EXPECT_EQ(exports.DeleteStatusInfo(after), RESULT_OK);
}

TEST_F(WindowsThreadsTest, ARecordMadeOnOneThreadIsClonedCopiedAndReleasedOnOthers) {
  StatusInfo* record = nullptr;
  StatusInfo* copy = nullptr;
  std::int32_t results[4] = {-1, -1, -1, -1};
  OnAnotherThread([&] {
    results[0] =
        exports.CreateStatusInfo(&record, reply.data(), Length(reply), 0, PRNSTAT_FORM_ZKR);
  });
  ASSERT_EQ(results[0], RESULT_OK);
  OnAnotherThread([&] {
    results[1] = exports.CloneStatusInfo(&copy, record);
    results[2] = exports.CopyConsumeData(record, copy);
  });
  ASSERT_EQ(results[1], RESULT_OK);
  EXPECT_EQ(results[2], RESULT_OK);
  // Compare before the next thread deletes the original.
  EXPECT_EQ(RelativeBlock(*copy), RelativeBlock(*record));
  OnAnotherThread([&] { results[3] = exports.DeleteStatusInfo(record); });
  EXPECT_EQ(results[3], RESULT_OK);
  // The clone must still hold the reply's status code after the original is released on another
  // thread.
  EXPECT_EQ(copy->statusCode, 4028);
  EXPECT_EQ(exports.DeleteStatusInfo(copy), RESULT_OK);
}

}  // namespace
}  // namespace prnstat::test
