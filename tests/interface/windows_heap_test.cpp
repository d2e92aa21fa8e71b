// prnstat.dll and the process heap: cycles over mutated replies leave every
// heap as it was (run again with Wine's heap checking), and a request no
// 32-bit process can meet is refused with ERR_NO_MEMORY.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <ostream>
#include <vector>

#include <gtest/gtest.h>

#include "interface/windows_loader.h"
#include "prnstat.h"
#include "support/loaded_module.h"
#include "support/module_exports.h"
#include "support/reply_builders.h"

namespace prnstat::test {
namespace {

// Bytes and blocks in use on every heap of the process, and how many heaps
// fail validation (with Wine's heap checking on, a block whose tail was
// overwritten fails it).
struct HeapUse {
  std::uint64_t bytes = 0;
  std::uint64_t blocks = 0;
  std::uint32_t invalidHeaps = 0;
  bool operator==(const HeapUse&) const = default;
};
HeapUse MeasureHeaps() {
  std::array<HANDLE, 64> heaps{};
  const DWORD count = std::min<DWORD>(GetProcessHeaps(heaps.size(), heaps.data()), heaps.size());
  HeapUse use;
  for (DWORD i = 0; i < count; ++i) {
    use.invalidHeaps += HeapValidate(heaps[i], 0, nullptr) ? 0 : 1;
    HeapLock(heaps[i]);
    PROCESS_HEAP_ENTRY entry{};
    while (HeapWalk(heaps[i], &entry)) {
      if ((entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) != 0) {
        use.bytes += entry.cbData;
        ++use.blocks;
      }
    }
    HeapUnlock(heaps[i]);
  }
  return use;
}

std::ostream& operator<<(std::ostream& out, const HeapUse& use) {
  return out << use.bytes << " bytes in " << use.blocks << " blocks, " << use.invalidHeaps
             << " heaps invalid";
}

// Create, clone, copy and release over many mutated replies. Run by its own
// test with Wine's heap checking on, which reports any overrun or bad free.
TEST(WindowsHeapTest, CyclesOverMutatedRepliesLeaveTheHeapAsItWas) {
  const LoadedModule library(PRNSTAT_MODULE_PATH);
  Exports exports;
  ASSERT_EQ(FindExports(library, exports), "");
  ASSERT_EQ(exports.SetBaseInfo(4, 1, 6), RESULT_OK);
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
    const std::size_t position = (i * 7919) % reply.size();
    reply[position] = static_cast<std::uint8_t>(reply[position] ^ (1u << (i % 8)));
    if (i % 5 == 0) reply.resize(reply.size() - i % 11);  // some too short
    inputs.push_back({std::move(reply), isZkr ? PRNSTAT_FORM_ZKR : PRNSTAT_FORM_PACKET});
  }
  std::array<std::int32_t, 4> failures{};  // create, clone, copy, delete
  std::size_t made = 0;
  const auto cycles = [&] {
    for (const auto& input : inputs) {
      StatusInfo* record = nullptr;
      if (exports.CreateStatusInfo(&record, input.reply.data(), Length(input.reply), 0,
                                   input.form) != RESULT_OK) {
        failures[0] += record != nullptr ? 1 : 0;
        continue;
      }
      ++made;
      StatusInfo* copy = nullptr;
      failures[1] += exports.CloneStatusInfo(&copy, record) != RESULT_OK ? 1 : 0;
      failures[2] += exports.CopyConsumeData(record, copy) != RESULT_OK ? 1 : 0;
      failures[3] += exports.DeleteStatusInfo(record) != RESULT_OK ? 1 : 0;
      failures[3] += exports.DeleteStatusInfo(copy) != RESULT_OK ? 1 : 0;
    }
  };
  cycles();  // the runtime's own first-use allocations happen here
  const HeapUse before = MeasureHeaps();
  EXPECT_EQ(before.invalidHeaps, 0u);
  cycles();
  cycles();
  const HeapUse after = MeasureHeaps();
  EXPECT_EQ(after, before);
  EXPECT_EQ(failures, (std::array<std::int32_t, 4>{}));
  EXPECT_GT(made, inputs.size() / 2) << "most mutated replies still decode";
}

TEST(WindowsLoaderTest, AHugeRequestIsRefusedWithNoMemory) {
  if (sizeof(void*) != 4) {
    GTEST_SKIP() << "a block of 2 GiB is one a 64-bit process may get";
  }
  const LoadedModule library(PRNSTAT_MODULE_PATH);
  Exports exports;
  ASSERT_EQ(FindExports(library, exports), "");
  // 2 GiB and more: fits the module's 32-bit size but no 32-bit process.
  ASSERT_EQ(exports.SetBaseInfo(0x10000000u, 0x10000000u, 0), RESULT_OK);
  const Bytes reply = ZkrReply();
  StatusInfo* record = reinterpret_cast<StatusInfo*>(0x1);
  EXPECT_EQ(exports.CreateStatusInfo(&record, reply.data(), Length(reply), 0, PRNSTAT_FORM_ZKR),
            ERR_NO_MEMORY);
  EXPECT_EQ(record, nullptr);
}

}  // namespace
}  // namespace prnstat::test
