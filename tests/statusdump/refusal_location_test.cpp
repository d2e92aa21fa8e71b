// statusdump's located failure against the decoders' own refusal: for each
// broken reply of the golden explanations (broken_replies.json), explain
// names the check the decoder refused it with, the byte the refusal points
// at and, for a hex digit, its run and pair. statusdump learns all that from
// the exports alone; here its code is linked with the module's own objects,
// so that it and the decoder, asked through CreateRecord, are one module.
#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "compose/create_record.h"
#include "decode/zkr_reply.h"
#include "explain.h"
#include "json.h"
#include "module_record.h"
#include "record/refusal.h"
#include "reply_input.h"

namespace statusdump {
namespace {

using Bytes = std::vector<std::uint8_t>;
using prnstat::Refusal;
using prnstat::RefusalCheck;

Bytes FileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct BrokenReply {
  std::string name;  // of its golden explanation, NAME.json
  Bytes bytes;
  std::optional<Form> form;  // as statusdump is told it; found from the bytes otherwise
};

void PrintTo(const BrokenReply& reply, std::ostream* out) {
  *out << reply.name;
}

std::vector<BrokenReply> BrokenReplies() {
  std::ifstream in(STATUSDUMP_BROKEN_REPLIES);
  const Json replies = Json::parse(in, nullptr, false);
  std::vector<BrokenReply> broken;
  if (replies.is_discarded()) return broken;
  for (const Json& row : replies["replies"]) {
    Bytes bytes = FileBytes(std::filesystem::path(PRNSTAT_SAMPLES_DIR) / row["sample"]);
    if (row.contains("length")) {
      bytes.resize(row["length"].get<std::size_t>());
    } else {
      bytes.at(row["offset"].get<std::size_t>()) = row["value"].get<std::uint8_t>();
    }
    std::optional<Form> form;
    if (row.contains("form")) form = row["form"] == "zkr" ? Form::kZkr : Form::kPacket;
    broken.push_back({row["name"], bytes, form});
  }
  return broken;
}

// What the decoder's refusal says, in statusdump's terms.
struct Refused {
  std::string check;  // "value of" stands for any check statusdump names by the value there
  std::optional<std::size_t> first{}, last{};  // the bytes the refusal points at
  std::optional<int> hexRun{};
  std::optional<std::size_t> pair{};
  std::optional<std::size_t> neededLength{};
};

Refused AsStatusdumpSays(const Refusal& refusal, std::span<const std::uint8_t> reply) {
  switch (refusal.check) {
    case RefusalCheck::kReplyTooShort:
      return {.check = "length", .neededLength = refusal.length};
    case RefusalCheck::kPrefixMismatch:
      return {.check = "prefix", .first = refusal.offset, .last = refusal.offset};
    case RefusalCheck::kSignatureMismatch:
      return {.check = "signature", .first = refusal.offset, .last = refusal.offset};
    case RefusalCheck::kBadHexDigit: {
      const std::size_t at = prnstat::FirstNonHexDigit(refusal, reply);
      return {.check = "hex digit",
              .first = at,
              .last = at,
              .hexRun = refusal.run,
              .pair = (at - refusal.base) / 2};
    }
    case RefusalCheck::kWrongKind:  // a pair's value: either of its digits
      return {.check = "value of",
              .first = refusal.offset,
              .last = refusal.offset + refusal.length - 1};
    case RefusalCheck::kMissingDetailState:
      return {.check = "value of", .first = refusal.offset, .last = refusal.offset};
    case RefusalCheck::kStatusCodeZero:  // the code as a whole, no byte of it
      return {.check = "value of"};
    case RefusalCheck::kCountsBeyondForm:
    case RefusalCheck::kBlockTooLarge:
      return {.check = "counts"};
    case RefusalCheck::kNone:
      break;
  }
  return {.check = "no check of the reply"};
}

class RefusalLocationTest : public testing::TestWithParam<BrokenReply> {};

TEST_P(RefusalLocationTest, ExplainLocatesTheFailureWhereTheDecoderRefusesTheReply) {
  const BrokenReply& broken = GetParam();
  const std::optional<Form> form = broken.form ? broken.form : DetectForm(broken.bytes);
  ASSERT_TRUE(form.has_value());
  const Json explained = ExplainReply(broken.bytes, *form, kCountsForBothForms);
  ASSERT_TRUE(explained.contains("failure")) << explained.dump(2);
  const Json& failure = explained["failure"];

  UseCounts(kCountsForBothForms);
  StatusInfo* record = nullptr;
  const Refusal refusal = prnstat::CreateRecord<Refusal>(
      &record, broken.bytes.data(), static_cast<std::uint32_t>(broken.bytes.size()),
      *form == Form::kZkr ? PRNSTAT_FORM_ZKR : PRNSTAT_FORM_PACKET);
  const prnstat::StatusInfoPtr made(record);
  ASSERT_NE(refusal.result, RESULT_OK);
  EXPECT_EQ(explained["result"]["code"], refusal.result);

  const Refused refused = AsStatusdumpSays(refusal, broken.bytes);
  const std::string check = failure["check"];
  SCOPED_TRACE(failure.dump(2));
  if (refused.check == "value of") {
    EXPECT_TRUE(check.starts_with("value of ")) << check;
  } else {
    EXPECT_EQ(check, refused.check);
  }
  if (refused.first) {
    ASSERT_TRUE(failure.contains("offset"));
    const auto offset = failure["offset"].get<std::size_t>();
    EXPECT_GE(offset, *refused.first);
    EXPECT_LE(offset, *refused.last);
  }
  if (refused.hexRun) {
    EXPECT_EQ(failure.value("hexRun", 0), *refused.hexRun);
  }
  if (refused.pair) {
    EXPECT_EQ(failure.value("pair", std::size_t{999}), *refused.pair);
  }
  if (refused.neededLength) {
    EXPECT_EQ(failure.value("neededLength", std::size_t{0}), *refused.neededLength);
  }
}

INSTANTIATE_TEST_SUITE_P(Golden, RefusalLocationTest, testing::ValuesIn(BrokenReplies()),
                         [](const testing::TestParamInfo<BrokenReply>& row) {
                           std::string name = row.param.name;
                           std::ranges::replace_if(
                               name, [](unsigned char c) { return std::isalnum(c) == 0; }, '_');
                           return name;
                         });

// Every golden explanation of a broken reply has its reply here, and no
// other reply is.
TEST(RefusalLocationTest, EveryBrokenGoldenExplanationHasItsReply) {
  std::vector<std::string> golden;
  for (const auto& entry : std::filesystem::directory_iterator(STATUSDUMP_BROKEN_GOLDEN)) {
    golden.push_back(entry.path().filename().string());
  }
  std::vector<std::string> replies;
  for (const BrokenReply& reply : BrokenReplies()) replies.push_back(reply.name + ".json");
  std::ranges::sort(golden);
  std::ranges::sort(replies);
  EXPECT_FALSE(replies.empty());
  EXPECT_EQ(replies, golden);
}

}  // namespace
}  // namespace statusdump
