/*
 * Turns the module's numeric results and condition masks into text for the JSON documents. Both
 * result lookups scan one table expanded from the header's list macro, so a code's number, name
 * and meaning come from a single entry. A value outside that table gets a fixed fallback string,
 * never null, and ConditionNames works from its own table of bits.
 */
#include "names.h"

#include <array>
#include <utility>

#include "prnstat.h"

namespace statusdump {

namespace {

struct ResultCode {
  std::int32_t code;
  const char* name;
  const char* meaning;
};

// The # operator keeps the code's spelling from the list as its name, and the trailing comma
// separates one expanded row from the next.
#define STATUSDUMP_RESULT_CODE(code, meaning) {code, #code, meaning},
constexpr ResultCode kResultCodes[] = {PRNSTAT_RESULT_CODES(STATUSDUMP_RESULT_CODE)};
#undef STATUSDUMP_RESULT_CODE

const ResultCode* FindResultCode(std::int32_t result) {
  for (const ResultCode& row : kResultCodes) {
    if (row.code == result) return &row;
  }
  return nullptr;
}

}  // namespace

const char* ResultName(std::int32_t result) {
  const ResultCode* row = FindResultCode(result);
  return row != nullptr ? row->name : "UNKNOWN";
}

const char* ResultMeaning(std::int32_t result) {
  const ResultCode* row = FindResultCode(result);
  return row != nullptr ? row->meaning : "unexpected result";
}

Json ResultJson(std::int32_t result) {
  return {{"code", result}, {"name", ResultName(result)}};
}

std::vector<std::string> ConditionNames(std::uint32_t mask) {
  // Bits 0-3 and 8-11 are two groups of four members; the rest stand alone.
  static constexpr std::array<std::pair<unsigned, const char*>, 14> kNames = {{
      {0, "group1-member1"},
      {1, "group1-member2"},
      {2, "group1-member3"},
      {3, "group1-member4"},
      {8, "group2-member1"},
      {9, "group2-member2"},
      {10, "group2-member3"},
      {11, "group2-member4"},
      {16, "condition16"},
      {17, "condition17"},
      {18, "condition18"},
      {19, "condition19"},
      {20, "condition20"},
      {23, "condition23"},
  }};
  std::vector<std::string> names;
  for (unsigned bit = 0; bit < 32; ++bit) {
    if ((mask >> bit & 1u) == 0) continue;
    // A set bit without a table row keeps this numeric name, so no bit is dropped: mask 0x00010012
    // gives "group1-member2", "bit4", "condition16".
    std::string name = "bit" + std::to_string(bit);  // never set by the module
    for (const auto& [known, text] : kNames) {
      if (known == bit) name = text;
    }
    names.push_back(name);
  }
  return names;
}

}  // namespace statusdump
