// The rules the host guide states about edge cases, each held against the
// loaded module (libprnstat.so, or prnstat.dll under Wine). The guide writes
// each rule once, in words, and marks its sentence with <!-- rule:ID -->; a
// row here carries that ID and what the module must do. A row fails when the
// module breaks its rule or the guide no longer marks it, and a marker with
// no row fails too.
#include <array>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "prnstat.h"
#include "support/case_name.h"
#include "support/loaded_module.h"
#include "support/module_exports.h"
#include "support/relative_block.h"
#include "support/reply_builders.h"

#if !defined(PRNSTAT_MODULE_PATH) || !defined(PRNSTAT_GUIDE_PATH) || !defined(PRNSTAT_SAMPLES_DIR)
#error "PRNSTAT_MODULE_PATH, PRNSTAT_GUIDE_PATH and PRNSTAT_SAMPLES_DIR must be defined"
#endif

namespace prnstat::test {
namespace {

// Rules the guide marks that a test elsewhere holds: building an import
// library needs the module's toolchain (tests/package/check_import_library.py).
constexpr const char* kRulesCheckedElsewhere[] = {"def-needs-kill-at"};

std::string ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

Bytes ReadBytes(const std::string& path) {
  const std::string text = ReadFile(path);
  return {text.begin(), text.end()};
}

const std::string& Guide() {
  static const std::string guide = ReadFile(PRNSTAT_GUIDE_PATH);
  return guide;
}

std::string Marker(const std::string& id) {
  return "<!-- rule:" + id + " -->";
}

// The module, its counts back at 0,0,0 after each rule.
class Module {
 public:
  Module() : module_(PRNSTAT_MODULE_PATH) {
    if (!module_.Loaded()) {
      ADD_FAILURE() << module_.Error();
      return;
    }
    const std::string missing = FindExports(module_, exports_);
    if (!missing.empty()) ADD_FAILURE() << "not exported:" << missing;
    usable_ = missing.empty();
  }
  ~Module() {
    if (exports_.SetBaseInfo != nullptr) exports_.SetBaseInfo(0, 0, 0);
  }
  Module(const Module&) = delete;
  Module& operator=(const Module&) = delete;

  bool Usable() const { return usable_; }
  const Exports* operator->() const { return &exports_; }
  const Exports& Calls() const { return exports_; }

  // CreateStatusInfo on `reply` with counts a, b, c; the record, if any, is
  // released by the caller through Release.
  std::int32_t Create(const Bytes& reply, std::uint32_t form, std::uint32_t a, std::uint32_t b,
                      std::uint32_t c, StatusInfo** out = nullptr) const {
    exports_.SetBaseInfo(a, b, c);
    StatusInfo* record = nullptr;
    const std::int32_t result = exports_.CreateStatusInfo(
        &record, reply.data(), static_cast<std::uint32_t>(reply.size()), 0, form);
    if (out != nullptr) {
      *out = record;
    } else if (record != nullptr) {
      exports_.DeleteStatusInfo(record);
    }
    return result;
  }

 private:
  LoadedModule module_;
  Exports exports_;
  bool usable_ = false;
};

struct RecordDeleter {
  const Exports* exports;
  void operator()(StatusInfo* record) const { exports->DeleteStatusInfo(record); }
};
using Record = std::unique_ptr<StatusInfo, RecordDeleter>;

Record Made(const Module& module, const Bytes& reply, std::uint32_t form, std::uint32_t a,
            std::uint32_t b, std::uint32_t c) {
  StatusInfo* record = nullptr;
  EXPECT_EQ(module.Create(reply, form, a, b, c, &record), RESULT_OK);
  return Record(record, RecordDeleter{&module.Calls()});
}

template <typename Item>
const Item* Items(PRNSTAT_PTR32(Item) field, const StatusInfo* record) {
  return static_cast<const Item*>(PRNSTAT_ADDRESS(field, record));
}

Bytes WellFormedZkr() {
  return ZkrImage().StatusCode(4028).Level1(37).Level2(38).Encode();
}

// ---- The rules ----

// The reply's kind is checked right after its own digit pair, before the
// pairs after it; the prefix and that pair before the kind.
void KindBeforeLaterPairs(const Module& module) {
  Bytes otherKind = ZkrImage().Kind(0x52).Encode();
  otherKind[200] = 'G';
  EXPECT_EQ(module.Create(otherKind, PRNSTAT_FORM_ZKR, 4, 1, 6), ERR_UNEXPECTED_REPLY);
  Bytes statusKind = ZkrImage().Encode();
  statusKind[200] = 'G';  // byte 200 is read when the kind is a status reply's
  EXPECT_EQ(module.Create(statusKind, PRNSTAT_FORM_ZKR, 4, 1, 6), ERR_BAD_REPLY);
  Bytes kindPairNotHex = ZkrImage().Kind(0x52).Encode();
  kindPairNotHex[zkr_text::kFirstRun + 1] = 'G';
  EXPECT_EQ(module.Create(kindPairNotHex, PRNSTAT_FORM_ZKR, 4, 1, 6), ERR_BAD_REPLY);
  const Bytes wrongPrefix = ZkrImage().Kind(0x52).Encode("@ZKR STATUS CODE:");
  EXPECT_EQ(module.Create(wrongPrefix, PRNSTAT_FORM_ZKR, 4, 1, 6), ERR_BAD_REPLY);
}

// Counts beyond a form are refused only once the reply was found well-formed.
void ReplyBeforeCounts(const Module& module) {
  const Bytes wellFormed = WellFormedZkr();
  Bytes notHex = wellFormed;
  notHex[200] = 'G';
  const Bytes otherKind = ZkrImage().Kind(0x52).Encode();
  const Bytes shortReply(wellFormed.begin(), wellFormed.end() - 1);
  using Counts = std::array<std::uint32_t, 3>;
  for (const auto& [a, b, c] : {Counts{5, 1, 6}, Counts{4, 51, 6}, Counts{4, 1, 7}}) {
    SCOPED_TRACE(testing::Message() << "counts " << a << "," << b << "," << c);
    EXPECT_EQ(module.Create(wellFormed, PRNSTAT_FORM_ZKR, a, b, c), ERR_BAD_PARAM);
    EXPECT_EQ(module.Create(notHex, PRNSTAT_FORM_ZKR, a, b, c), ERR_BAD_REPLY);
    EXPECT_EQ(module.Create(otherKind, PRNSTAT_FORM_ZKR, a, b, c), ERR_UNEXPECTED_REPLY);
    EXPECT_EQ(module.Create(shortReply, PRNSTAT_FORM_ZKR, a, b, c), ERR_BAD_SIZE);
  }
  const Bytes packet = PacketImage().Encode();
  Bytes unsigned_ = packet;
  unsigned_[0] = 0xFE;
  EXPECT_EQ(module.Create(packet, PRNSTAT_FORM_PACKET, 4, 2, 6), ERR_BAD_PARAM);
  EXPECT_EQ(module.Create(unsigned_, PRNSTAT_FORM_PACKET, 4, 2, 6), ERR_BAD_REPLY);
}

// The block is made from the counts before the reply is read or the counts
// are held to the form.
void BlockMadeBeforeCounts(const Module& module) {
  // Far above the maximum but a block the process can have: refused by the
  // decoder, after the block was made.
  EXPECT_EQ(module.Create(WellFormedZkr(), PRNSTAT_FORM_ZKR, 20000000, 0, 0), ERR_BAD_PARAM);
  if (sizeof(void*) != 4) {
    GTEST_SKIP() << "a block of almost 4 GB is one a 64-bit process may get";
  }
  // A block of almost 4 GB, which a 32-bit process cannot get: the memory
  // request fails before the reply, even a short one, is looked at.
  StatusInfo* record = nullptr;
  EXPECT_EQ(module.Create(WellFormedZkr(), PRNSTAT_FORM_ZKR, 0x3FFFFF00, 0, 0, &record),
            ERR_NO_MEMORY);
  EXPECT_EQ(record, nullptr);
  const Bytes shortReply(10, '@');
  EXPECT_EQ(module.Create(shortReply, PRNSTAT_FORM_ZKR, 0x3FFFFF00, 0, 0), ERR_NO_MEMORY);
}

// Array B's elements after the first are the bytes of the fields that follow
// its level byte, marked valid.
void ArrayBRepeatsFields(const Module& module) {
  const Bytes reply = ZkrImage()
                          .StatusCode(4028)
                          .LevelsB({90})
                          .Level1(37)
                          .Level2(38)
                          .Codes2({11, 12, 13, 14})
                          .Encode();
  const Record record = Made(module, reply, PRNSTAT_FORM_ZKR, PRNSTAT_ZKR_MAX_COUNT_A,
                             PRNSTAT_ZKR_MAX_COUNT_B, PRNSTAT_ZKR_MAX_COUNT_C);
  ASSERT_NE(record, nullptr);
  const auto* itemsB = Items<LevelItem>(record->itemsB, record.get());
  const auto* itemsC = Items<ValueItem>(record->itemsC, record.get());
  EXPECT_EQ(itemsB[0].level, 90);
  EXPECT_EQ(itemsB[1].level, record->level1);
  EXPECT_EQ(itemsB[2].level, record->level2);
  EXPECT_EQ(itemsB[1].valid, 1);
  EXPECT_EQ(itemsB[2].valid, 1);
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(itemsB[4 + i].level, itemsC[i].code2) << "element " << 4 + i;
  }
}

// Array C's code2 run reaches the flag word's high byte and array C's code1
// run: at counts 4,1,6, element 4's code2 is statusFlags' high byte and
// element 5's is element 0's code1, in every ZKR sample and in a reply whose
// three bytes differ.
void ArrayCRunsOverFields(const Module& module) {
  std::vector<Bytes> replies = {
      ZkrImage().StatusFlags(0xA500).Codes1({0x3C}).Codes2({1, 2, 3, 4}).Encode()};
  for (const auto& entry : std::filesystem::directory_iterator(PRNSTAT_SAMPLES_DIR)) {
    if (entry.path().extension() == ".zkr") replies.push_back(ReadBytes(entry.path().string()));
  }
  ASSERT_GT(replies.size(), 2U);
  bool sampleShowsFlags = false;
  for (std::size_t i = 0; i < replies.size(); ++i) {
    const Record record = Made(module, replies[i], PRNSTAT_FORM_ZKR, 4, 1, 6);
    ASSERT_NE(record, nullptr);
    const auto* itemsC = Items<ValueItem>(record->itemsC, record.get());
    EXPECT_EQ(itemsC[4].code2, record->statusFlags >> 8) << "reply " << i;
    EXPECT_EQ(itemsC[5].code2, itemsC[0].code1) << "reply " << i;
    if (i > 0 && (record->statusFlags >> 8) != 0) sampleShowsFlags = true;
  }
  EXPECT_TRUE(sampleShowsFlags) << "no sample shows the flag word's high byte in element 4";
}

// The hex digits A to F decode alike in either case.
void HexDigitsEitherCase(const Module& module) {
  const ZkrImage image = ZkrImage()
                             .StatusCode(0xABCD)
                             .AlertBits(0xEFAB)
                             .LevelsA({0xCD, 0xEF, 0xAF, 0xBC})
                             .Codes1({0xFA, 0xDE})
                             .RawValues({0xBE, 0xCA});
  const Bytes upper = image.Encode();
  const Bytes lower = image.Encode(zkr_text::kPrefix, ZkrImage::Digits::kLower);
  ASSERT_NE(upper, lower);
  const Record fromUpper = Made(module, upper, PRNSTAT_FORM_ZKR, 4, 1, 6);
  const Record fromLower = Made(module, lower, PRNSTAT_FORM_ZKR, 4, 1, 6);
  ASSERT_TRUE(fromUpper && fromLower);
  EXPECT_EQ(fromLower->statusCode, 0xABCD);
  EXPECT_EQ(RelativeBlock(*fromLower), RelativeBlock(*fromUpper));
}

// GetIDString looks at the buffer before the ID.
void IdStringNullBufferFirst(const Module& module) {
  char text[16];
  EXPECT_EQ(module->GetIDString(0, nullptr, sizeof text), ERR_NULL_BUFFER);
  EXPECT_EQ(module->GetIDString(12345, nullptr, sizeof text), ERR_NULL_BUFFER);
  EXPECT_EQ(module->GetIDString(12345, nullptr, 0), ERR_NULL_BUFFER);
  EXPECT_EQ(module->GetIDString(12345, text, sizeof text), ERR_BAD_PARAM);
}

// CopyConsumeData holds each record to its own counts before comparing sizes.
void CopyChecksRecordsBeforeSizes(const Module& module) {
  const Record large = Made(module, WellFormedZkr(), PRNSTAT_FORM_ZKR, 4, 1, 6);
  const Record small = Made(module, WellFormedZkr(), PRNSTAT_FORM_ZKR, 0, 0, 0);
  ASSERT_TRUE(large && small);
  ASSERT_NE(large->infoSize, small->infoSize);
  EXPECT_EQ(module->CopyConsumeData(large.get(), small.get()), ERR_BAD_SIZE);
  const std::uint32_t size = small->infoSize;
  small->infoSize = size + 4;  // neither its counts' size nor the other's
  small->statusFlags = 0x1234;
  EXPECT_EQ(module->CopyConsumeData(large.get(), small.get()), ERR_BAD_PARAM);
  EXPECT_EQ(module->CopyConsumeData(small.get(), large.get()), ERR_BAD_PARAM);
  EXPECT_NE(large->statusFlags, 0x1234) << "written despite the refusal";
  small->infoSize = size;
}

// The bytes of hex text, whitespace skipped; empty when it is not hex text.
std::optional<Bytes> FromHexText(const std::string& text) {
  std::string digits;
  for (const char c : text) {
    if (std::isspace(static_cast<unsigned char>(c)) == 0) digits += c;
  }
  if (digits.size() % 2 != 0) return std::nullopt;
  Bytes bytes;
  for (std::size_t i = 0; i < digits.size(); i += 2) {
    std::size_t used = 0;
    const std::string pair = digits.substr(i, 2);
    if (std::isxdigit(static_cast<unsigned char>(pair[0])) == 0 ||
        std::isxdigit(static_cast<unsigned char>(pair[1])) == 0) {
      return std::nullopt;
    }
    bytes.push_back(static_cast<std::uint8_t>(std::stoul(pair, &used, 16)));
  }
  return bytes;
}

// The guide's example hands hex text over as a packet, which the module refuses.
void ExampleRefusesHexText(const Module& module) {
  const std::string text = ReadFile(PRNSTAT_SAMPLES_DIR "/ready-full.zkr.hex");
  ASSERT_GT(text.size(), PRNSTAT_PACKET_REPLY_LENGTH);
  ASSERT_NE(text.front(), '@');  // so the example takes it for a packet
  const Bytes asRead(text.begin(), text.end());
  EXPECT_EQ(module.Create(asRead, PRNSTAT_FORM_PACKET, 4, 1, 6), ERR_BAD_REPLY);
  EXPECT_EQ(ERR_BAD_REPLY, -111);  // the code the guide says the example prints
  const std::optional<Bytes> bytes = FromHexText(text);
  ASSERT_TRUE(bytes.has_value());
  EXPECT_EQ(module.Create(*bytes, PRNSTAT_FORM_ZKR, 4, 1, 6), RESULT_OK);
}

struct GuideRule {
  const char* name;
  const char* id;  // as the guide's marker names it
  void (*holds)(const Module&);
};
PRNSTAT_PRINT_ROWS_BY_NAME

const GuideRule kRules[] = {
    {"KindBeforeLaterPairs", "zkr-kind-before-later-pairs", KindBeforeLaterPairs},
    {"ReplyBeforeCounts", "reply-before-counts", ReplyBeforeCounts},
    {"BlockMadeBeforeCounts", "block-made-before-counts", BlockMadeBeforeCounts},
    {"ArrayBRepeatsFields", "zkr-array-b-repeats-fields", ArrayBRepeatsFields},
    {"ArrayCRunsOverFields", "zkr-array-c-runs-over-fields", ArrayCRunsOverFields},
    {"HexDigitsEitherCase", "hex-digits-either-case", HexDigitsEitherCase},
    {"IdStringNullBufferFirst", "getidstring-null-buffer-first", IdStringNullBufferFirst},
    {"CopyChecksRecordsBeforeSizes", "copy-checks-records-before-sizes",
     CopyChecksRecordsBeforeSizes},
    {"ExampleRefusesHexText", "example-refuses-hex-text", ExampleRefusesHexText},
};

class GuideRuleTest : public testing::TestWithParam<GuideRule> {};

TEST_P(GuideRuleTest, IsMarkedInTheGuideAndHolds) {
  const GuideRule& rule = GetParam();
  EXPECT_NE(Guide().find(Marker(rule.id)), std::string::npos)
      << "the guide does not mark the rule " << Marker(rule.id);
  const Module module;
  ASSERT_TRUE(module.Usable());
  rule.holds(module);
}

INSTANTIATE_TEST_SUITE_P(Guide, GuideRuleTest, testing::ValuesIn(kRules), CaseName());

TEST(GuideMarkersTest, EveryMarkedRuleIsHeld) {
  ASSERT_FALSE(Guide().empty()) << "cannot read " << PRNSTAT_GUIDE_PATH;
  std::set<std::string> held(std::begin(kRulesCheckedElsewhere), std::end(kRulesCheckedElsewhere));
  for (const GuideRule& rule : kRules) held.insert(rule.id);
  const std::regex marker("<!-- rule:([a-z0-9-]+) -->");
  std::set<std::string> marked;
  for (auto it = std::sregex_iterator(Guide().begin(), Guide().end(), marker);
       it != std::sregex_iterator(); ++it) {
    EXPECT_TRUE(marked.insert((*it)[1]).second) << (*it)[1] << " is marked twice";
  }
  for (const std::string& id : marked) {
    EXPECT_TRUE(held.contains(id)) << "the guide marks " << id << ", which no test holds";
  }
}

}  // namespace
}  // namespace prnstat::test
