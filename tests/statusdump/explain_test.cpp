// statusdump explain against the module: the map it learns covers every byte
// of a reply, and a defect placed anywhere the map says the module checks is
// found at exactly that byte.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "explain.h"
#include "locate_failure.h"
#include "prnstat.h"
#include "reference_reply.h"

namespace statusdump {
namespace {

constexpr Counts kCounts = {4, 1, 6};

class ExplainFormTest : public testing::TestWithParam<Form> {};

TEST_P(ExplainFormTest, ReferenceReplyIsAcceptedAndNoByteShorter) {
  const std::vector<std::uint8_t> reference = ReferenceReply(GetParam());
  for (const Counts counts : {kCounts, Counts{0, 0, 0}}) {
    EXPECT_EQ(ExplainReply(reference, GetParam(), counts)["result"]["code"], RESULT_OK);
  }
  const std::vector<std::uint8_t> shorter(reference.begin(), reference.end() - 1);
  const Json explained = ExplainReply(shorter, GetParam(), kCounts);
  EXPECT_EQ(explained["result"]["code"], ERR_BAD_SIZE);
  EXPECT_EQ(explained["failure"]["check"], "length");
  EXPECT_EQ(explained["failure"]["neededLength"], reference.size());
}

TEST_P(ExplainFormTest, RunsCoverEveryByteInOrder) {
  const std::vector<std::uint8_t> reference = ReferenceReply(GetParam());
  const Json runs = ExplainReply(reference, GetParam(), kCounts)["runs"];
  ASSERT_FALSE(runs.empty());
  std::size_t next = 0;
  for (const Json& run : runs) {
    EXPECT_EQ(run["first"], next);
    EXPECT_GE(run["last"].get<std::size_t>(), next);
    next = run["last"].get<std::size_t>() + 1;
  }
  EXPECT_EQ(next, reference.size());
}

// A byte no reply may hold where the map says the module checks a byte: at
// the first byte of each prefix, signature and hex run, the failure is found
// at that byte, with the run's pair number.
TEST_P(ExplainFormTest, DefectsAreFoundWhereTheyArePlaced) {
  const Form form = GetParam();
  const std::vector<std::uint8_t> reference = ReferenceReply(form);
  int placed = 0;
  const Json explainedReference = ExplainReply(reference, form, kCounts);
  for (const Json& run : explainedReference["runs"]) {
    const std::string role = run["role"];
    const bool hex = run.contains("hexRun");
    if (role != "prefix" && role != "signature" && !hex) continue;
    for (const std::size_t at : {run["first"].get<std::size_t>(), run["last"].get<std::size_t>()}) {
      SCOPED_TRACE("byte " + std::to_string(at));
      std::vector<std::uint8_t> broken = reference;
      broken[at] = hex ? 'x' : static_cast<std::uint8_t>(broken[at] ^ 0x80);
      const Json explained = ExplainReply(broken, form, kCounts);
      ASSERT_EQ(explained["result"]["code"], ERR_BAD_REPLY);
      const Json& failure = explained["failure"];
      EXPECT_EQ(failure["offset"], at);
      EXPECT_EQ(failure["check"], hex ? "hex digit" : role);
      if (hex) {
        EXPECT_EQ(failure["hexRun"], run["hexRun"]);
        EXPECT_EQ(failure["pair"], at == run["first"] ? run["pairs"][0] : run["pairs"][1]);
      }
      ++placed;
    }
  }
  EXPECT_GE(placed, 6);
}

TEST_P(ExplainFormTest, CountsBeyondTheFormAreNoBytesFault) {
  const Json explained = ExplainReply(ReferenceReply(GetParam()), GetParam(), {5, 1, 6});
  EXPECT_EQ(explained["result"]["code"], ERR_BAD_PARAM);
  EXPECT_EQ(explained["failure"]["check"], "counts");
}

INSTANTIATE_TEST_SUITE_P(Forms, ExplainFormTest, testing::Values(Form::kZkr, Form::kPacket),
                         [](const testing::TestParamInfo<Form>& param) {
                           return std::string(FormName(param.param));
                         });

}  // namespace
}  // namespace statusdump
