// Hosts call the module from several threads: each thread makes, clones,
// copies between and releases its own records while others query every
// table. Run under ThreadSanitizer (linux64-tsan) this proves no data race;
// everywhere it proves each thread still gets exactly its own answers.
#include <array>
#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "prnstat.h"
#include "support/reply_builders.h"
#include "support/side_by_side_threads.h"

namespace prnstat::test {
namespace {

constexpr int kThreads = 4;
constexpr int kRounds = 200;

// One thread's work on records of its own, built from replies that carry its
// number, so that a record mixed up with another thread's shows.
int RecordWork(int thread) {
  const auto code = static_cast<std::uint16_t>(1000 + thread);
  const Bytes zkr =
      ZkrImage().StatusCode(code).LevelsA({0, 0, 0, static_cast<std::uint8_t>(thread)}).Encode();
  const Bytes packet = PacketImage().StatusCode(code).Encode();
  int failures = 0;
  for (int round = 0; round < kRounds; ++round) {
    const bool isZkr = round % 2 == 0;
    const Bytes& reply = isZkr ? zkr : packet;
    StatusInfo* record = nullptr;
    StatusInfo* copy = nullptr;
    failures += ::CreateStatusInfo(&record, reply.data(), static_cast<std::uint32_t>(reply.size()),
                                   0, isZkr ? PRNSTAT_FORM_ZKR : PRNSTAT_FORM_PACKET) != RESULT_OK;
    if (record == nullptr) continue;
    failures += record->statusCode != code;
    failures += ::CloneStatusInfo(&copy, record) != RESULT_OK;
    if (copy != nullptr) {
      failures += ::CopyConsumeData(record, copy) != RESULT_OK;
      failures += std::memcmp(copy, record, offsetof(StatusInfo, detail)) != 0;
      failures += ::DeleteStatusInfo(copy) != RESULT_OK;
    }
    failures += ::DeleteStatusInfo(record) != RESULT_OK;
  }
  return failures;
}

// Every table query, with answers compared to the first thread's.
struct TableAnswers {
  std::array<DependTableInfo, 9> tables{};
  std::int32_t idValue = 0;
  std::array<char, 64> idString{};
  std::int32_t paperResource = 0;
  std::array<char, 5> version{};
  std::int32_t dependProc = 0;
  // Field by field: the padding after `version` holds whatever was there.
  bool operator==(const TableAnswers& other) const {
    return std::memcmp(tables.data(), other.tables.data(), sizeof tables) == 0 &&
           idValue == other.idValue && idString == other.idString &&
           paperResource == other.paperResource && version == other.version &&
           dependProc == other.dependProc;
  }
};

TableAnswers QueryTables() {
  TableAnswers answers;
  ::GetDependTableInfo(-1, answers.tables.data(), sizeof answers.tables, nullptr);
  ::GetIDValue(1, &answers.idValue);
  ::GetIDString(1, answers.idString.data(), static_cast<std::int32_t>(answers.idString.size()));
  ::GetPaperSzResourceID(77, &answers.paperResource);
  ::GetOrvVersion(answers.version.data(), static_cast<std::int32_t>(answers.version.size()), 1);
  answers.dependProc = ::ExecDependProc(1, 2, 3, 4, 5);
  return answers;
}

TEST(ThreadsTest, RecordsOnEveryThreadAndTableQueriesRunSideBySide) {
  ASSERT_EQ(::SetBaseInfo(4, 1, 6), RESULT_OK);  // set before any thread starts
  const TableAnswers expected = QueryTables();
  std::array<int, kThreads> recordFailures{};
  std::array<int, kThreads> tableFailures{};
  std::vector<std::thread> threads;
  // Where threads cannot run side by side, each ends before the next starts.
  const auto start = [&threads](auto work) {
    threads.emplace_back(work);
    if (!ThreadsRunSideBySide()) threads.back().join();
  };
  for (int t = 0; t < kThreads; ++t) {
    start([&, t] { recordFailures[t] = RecordWork(t); });
    start([&, t] {
      for (int round = 0; round < kRounds; ++round) {
        tableFailures[t] += QueryTables() == expected ? 0 : 1;
      }
    });
  }
  for (auto& thread : threads) {
    if (thread.joinable()) thread.join();
  }
  ::SetBaseInfo(0, 0, 0);
  for (int t = 0; t < kThreads; ++t) {
    EXPECT_EQ(recordFailures[t], 0) << "records of thread " << t;
    EXPECT_EQ(tableFailures[t], 0) << "table answers of thread " << t;
  }
}

}  // namespace
}  // namespace prnstat::test
