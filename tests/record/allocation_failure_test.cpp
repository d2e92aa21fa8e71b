// Every memory request of record creation and cloning made to fail in turn:
// ERR_NO_MEMORY, the promised out-pointer, and no block left behind.
#include <gtest/gtest.h>

#include "record/block_memory.h"
#include "support/case_name.h"
#include "support/record_helpers.h"
#include "support/reply_builders.h"

namespace prnstat::test {
namespace {

PRNSTAT_PRINT_ROWS_BY_NAME

namespace hooks = prnstat::test_hooks;

struct FailureMode {
  const char* name;
  // False fails only the chosen request, true that request and the ones after it.
  bool persistent;
};

class AllocationFailureTest : public BaseInfoFixture,
                              public ::testing::WithParamInterface<FailureMode> {
 protected:
  void SetUp() override {
    BaseInfoFixture::SetUp();
    // The counts are stored after the base fixture's set-up, so each test starts with non-empty
    // arrays in its records.
    prnstat::StoreBaseInfo(4, 1, 6);
  }
  void TearDown() override {
    // Turns the failing off even when a test ended early, before the base fixture cleans up.
    hooks::FailAllocation(0, false);
    BaseInfoFixture::TearDown();
  }
};

// Fails request 1, 2, ... until the operation succeeds; returns how many
// requests the successful run made.
template <typename Operation>
std::uint32_t FailEachRequestInTurn(bool persistent, Operation operation) {
  // The limit only keeps an operation that never succeeds from looping for ever.
  for (std::uint32_t nth = 1; nth < 100; ++nth) {
    const std::int64_t liveBefore = hooks::LiveBlocks();
    hooks::FailAllocation(nth, persistent);
    const bool succeeded = operation(nth);
    // Read before the hook is called again, so that the number belongs to this run of the
    // operation.
    const std::uint32_t requests = hooks::AllocationRequests();
    hooks::FailAllocation(0, false);
    if (succeeded) {
      // Success is possible only if the request chosen to fail was never reached. With one
      // allocation, nth = 1 fails, then nth = 2 succeeds after 1 request, and 1 is returned.
      EXPECT_LT(requests, nth) << "succeeded although request " << nth << " failed";
      return requests;
    }
    EXPECT_EQ(hooks::LiveBlocks(), liveBefore) << "a block outlived failure " << nth;
  }
  ADD_FAILURE() << "never succeeded";
  return 0;
}

TEST_P(AllocationFailureTest, CreateReportsNoMemoryAndLeavesNull) {
  for (const std::uint32_t form : {PRNSTAT_FORM_ZKR, PRNSTAT_FORM_PACKET}) {
    SCOPED_TRACE(form);
    // The form constant itself selects the matching image: non-zero for ZKR, zero for a packet.
    const auto reply = form != 0 ? ZkrImage().Encode() : PacketImage().Encode();
    const std::uint32_t requests = FailEachRequestInTurn(GetParam().persistent, [&](std::uint32_t) {
      // An invalid but non-null start value proves that creation stores null when it fails.
      StatusInfo* record = reinterpret_cast<StatusInfo*>(0x1);
      const std::int32_t result = prnstat::CreateRecord(
          &record, reply.data(), static_cast<std::uint32_t>(reply.size()), form);
      if (result == RESULT_OK) {
        // The successful run must release its record too, or it would still count as live in later
        // checks.
        prnstat::ReleaseRecord(record);
        return true;
      }
      EXPECT_EQ(result, ERR_NO_MEMORY);
      EXPECT_EQ(record, nullptr);
      return false;
    });
    EXPECT_EQ(requests, 1u) << "one allocation per record";
  }
}

TEST_P(AllocationFailureTest, CloneReportsNoMemoryAndLeavesOutAsItWas) {
  // The original is made before any failure is set, so the requests counted below are those of the
  // clone alone.
  const auto created = Create(ZkrImage().Encode(), PRNSTAT_FORM_ZKR);
  ASSERT_EQ(created.result, RESULT_OK);
  const std::uint32_t requests = FailEachRequestInTurn(GetParam().persistent, [&](std::uint32_t) {
    StatusInfo* copy = reinterpret_cast<StatusInfo*>(0x1234);
    const std::int32_t result = prnstat::CloneRecord(&copy, created.record.get());
    if (result == RESULT_OK) {
      prnstat::ReleaseRecord(copy);
      return true;
    }
    EXPECT_EQ(result, ERR_NO_MEMORY);
    // Unlike creation, a failed clone must not touch the out-pointer, so the marker has to
    // survive.
    EXPECT_EQ(copy, reinterpret_cast<StatusInfo*>(0x1234));
    return false;
  });
  EXPECT_EQ(requests, 1u) << "one allocation per clone";
}

TEST_P(AllocationFailureTest, FailedDecodingReleasesItsBlock) {
  // The record is allocated before the decoder refuses the reply.
  const std::int64_t liveBefore = hooks::LiveBlocks();
  auto reply = ZkrImage().Encode();
  // One wrong byte in a reply of full length, so that the refusal comes from decoding.
  reply[200] = 'x';
  EXPECT_EQ(Create(reply, PRNSTAT_FORM_ZKR).result, ERR_BAD_REPLY);
  EXPECT_EQ(Create(PacketImage().StatusCode(16).Encode(), PRNSTAT_FORM_PACKET).result, ERR_FAILED);
  // Neither refused call may leave its block behind, whichever error it gave.
  EXPECT_EQ(hooks::LiveBlocks(), liveBefore);
}

INSTANTIATE_TEST_SUITE_P(Modes, AllocationFailureTest,
                         ::testing::Values(FailureMode{"Once", false},
                                           FailureMode{"FromThenOn", true}),
                         CaseName());

}  // namespace
}  // namespace prnstat::test
