#include "reply_map.h"

#include <algorithm>
#include <map>
#include <span>
#include <utility>

#include "byte_text.h"

namespace statusdump {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A decode's result and, when the module made a record, its block.
struct Probed {
  std::int32_t result = ERR_FAILED;
  Bytes block;
};

Probed DecodeBlock(const Bytes& reply, Form form) {
  const MadeRecord made = MakeRecord(reply, form);
  Probed probed{made.result, {}};
  if (made.record) probed.block = RecordBlock(*made.record);
  return probed;
}

bool Accepted(std::int32_t result) {
  return result == RESULT_OK;
}

// A ZKR byte is a digit of a hex pair when a non-digit there is refused as a
// malformed reply while some other digit is not.
bool IsPairDigit(const Bytes& reply, std::size_t at, Form form) {
  if (!IsHexDigit(reply[at])) return false;
  Bytes probe = reply;
  probe[at] = reply[at] ^ 0x80;
  if (MakeRecord(probe, form).result != ERR_BAD_REPLY) return false;
  for (int bit = 0; bit < 4; ++bit) {
    probe[at] = DigitChar(DigitValue(reply[at]) ^ (1 << bit));
    if (MakeRecord(probe, form).result != ERR_BAD_REPLY) return true;
  }
  return false;
}

struct Probe {
  Bytes reply;
  std::uint8_t value;  // the byte (or pair) value this change gives
};

// The value of the pair (or lone digit) from pairFirst to pairEnd.
std::uint8_t ValueOfPair(const Bytes& text, std::size_t pairFirst, std::size_t pairEnd) {
  return PairValue(std::span(text).subspan(pairFirst, pairEnd - pairFirst));
}

// One digit changed to each digit that differs from it in one bit.
std::vector<Probe> DigitProbes(const Bytes& reply, std::size_t at, std::size_t pairFirst,
                               std::size_t pairEnd) {
  std::vector<Probe> probes;
  for (int bit = 0; bit < 4; ++bit) {
    Bytes changed = reply;
    changed[at] = DigitChar(DigitValue(reply[at]) ^ (1 << bit));
    probes.push_back({changed, ValueOfPair(changed, pairFirst, pairEnd)});
  }
  return probes;
}

// The whole pair at its extremes, so that "no level" and "no value" markers
// show what else they affect.
std::vector<Probe> PairProbes(const Bytes& reply, std::size_t pairFirst, std::size_t pairEnd) {
  std::vector<Probe> probes;
  for (const char digit : {'0', 'F'}) {
    Bytes changed = reply;
    for (std::size_t i = pairFirst; i < pairEnd; ++i) changed[i] = static_cast<std::uint8_t>(digit);
    const std::uint8_t value = ValueOfPair(changed, pairFirst, pairEnd);
    if (value != ValueOfPair(reply, pairFirst, pairEnd)) probes.push_back({changed, value});
  }
  return probes;
}

std::vector<Probe> RawByteProbes(const Bytes& reply, std::size_t at) {
  std::set<std::uint8_t> values = {0x00, 0xFF};
  for (int bit = 0; bit < 8; ++bit)
    values.insert(static_cast<std::uint8_t>(reply[at] ^ (1 << bit)));
  values.erase(reply[at]);
  std::vector<Probe> probes;
  for (const std::uint8_t value : values) {
    Bytes changed = reply;
    changed[at] = value;
    probes.push_back({changed, value});
  }
  return probes;
}

Role RoleOf(const ByteFacts& facts, const BlockLayout& layout, Form form) {
  if (!facts.fields.empty()) {
    const BlockField& field = layout.fields[facts.fields.front()];
    if (field.pointer == nullptr) return Role::kHeaderField;
    const AreaShape area = field.pointer->area.shape;
    if (area == AreaShape::kText) return Role::kNameText;
    if (area == AreaShape::kOne) return Role::kDetailField;
    if (field.field->name == "state") return Role::kStateByte;
    if (field.field->name == "level") return Role::kItemLevel;
    return Role::kItemElement;
  }
  if (facts.refusedWith.contains(ERR_BAD_REPLY) && !facts.hexDigit) {
    return form == Form::kZkr ? Role::kPrefix : Role::kSignature;
  }
  return facts.refusedWith.empty() ? Role::kUnused : Role::kCheck;
}

// What the probes of one byte show: the fields it lands in, the others it
// changes, the results of the changes the module refuses.
void Observe(ByteFacts& facts, const std::vector<Probe>& probes, const ReplyMap& map, Form form) {
  const Bytes& base = map.block;
  const BlockLayout& layout = map.layout;
  std::vector<bool> holds(base.size(), true), changed(base.size(), false);
  // The contents each changed field takes, the first decode's included, each
  // as an FNV-1a hash of its bytes.
  std::map<std::size_t, std::set<std::uint64_t>> contents;
  const auto contentOf = [&layout](const Bytes& block, std::size_t field) {
    const BlockField& span = layout.fields[field];
    std::uint64_t hash = 0xCBF29CE484222325ull;
    for (std::uint32_t b = span.offset; b < span.offset + span.width; ++b) {
      hash = (hash ^ block[b]) * 0x100000001B3ull;
    }
    return hash;
  };
  int accepted = 0;
  for (const Probe& probe : probes) {
    const Probed decoded = DecodeBlock(probe.reply, form);
    if (!Accepted(decoded.result) || decoded.block.size() != base.size()) {
      facts.refusedWith.insert(decoded.result);
      continue;
    }
    ++accepted;
    for (std::size_t b = 0; b < base.size(); ++b) {
      if (decoded.block[b] != base[b]) {
        changed[b] = true;
        if (layout.fieldAt[b] >= 0) {
          const auto field = static_cast<std::size_t>(layout.fieldAt[b]);
          contents[field].insert(contentOf(base, field));
          contents[field].insert(contentOf(decoded.block, field));
        }
      }
      if (decoded.block[b] != probe.value) holds[b] = false;
    }
  }
  std::set<std::size_t> primary;
  for (std::size_t b = 0; b < base.size() && accepted > 0; ++b) {
    if (holds[b] && changed[b] && layout.fieldAt[b] >= 0) {
      primary.insert(static_cast<std::size_t>(layout.fieldAt[b]));
    }
  }
  if (primary.empty()) {
    // No record byte holds the value itself (a scaled value, the bits of a
    // state byte): the fields that take the most different contents.
    std::size_t most = 0;
    for (const auto& [field, seen] : contents) most = std::max(most, seen.size());
    for (const auto& [field, seen] : contents) {
      if (seen.size() == most) primary.insert(field);
    }
  }
  facts.fields.assign(primary.begin(), primary.end());
  for (const auto& [field, seen] : contents) {
    if (!primary.contains(field)) facts.alsoAffects.insert(field);
  }
}

// Changes to a whole pair: what else they affect, and the results of those
// the module refuses, for both digits.
void ObservePair(ByteFacts& high, ByteFacts& low, const std::vector<Probe>& probes,
                 const ReplyMap& map, Form form) {
  for (const Probe& probe : probes) {
    const Probed decoded = DecodeBlock(probe.reply, form);
    for (ByteFacts* digit : {&high, &low}) {
      if (!Accepted(decoded.result) || decoded.block.size() != map.block.size()) {
        digit->refusedWith.insert(decoded.result);
        continue;
      }
      for (std::size_t b = 0; b < decoded.block.size(); ++b) {
        const int field = map.layout.fieldAt[b];
        if (decoded.block[b] == map.block[b] || field < 0) continue;
        const auto index = static_cast<std::size_t>(field);
        if (std::find(digit->fields.begin(), digit->fields.end(), index) == digit->fields.end()) {
          digit->alsoAffects.insert(index);
        }
      }
    }
  }
}

}  // namespace

std::optional<ReplyMap> LearnMap(const Bytes& reply, Form form, const Counts& counts) {
  ReplyMap map;
  Probed base = DecodeBlock(reply, form);
  if (!Accepted(base.result)) return std::nullopt;
  map.block = std::move(base.block);
  map.layout = LayBlock(counts, static_cast<std::uint32_t>(map.block.size()));
  map.bytes.resize(reply.size());
  if (form == Form::kZkr) {
    int run = 0;
    for (std::size_t i = 0; i < reply.size(); ++i) {
      ByteFacts& facts = map.bytes[i];
      facts.hexDigit = IsPairDigit(reply, i, form);
      if (!facts.hexDigit) continue;
      if (i == 0 || !map.bytes[i - 1].hexDigit) {
        ++run;
        map.runStarts.push_back(i);
      }
      facts.hexRun = run;
      facts.pair = (i - map.runStarts.back()) / 2;
    }
  }
  const auto pairOf = [&map, &reply](std::size_t at) {
    const ByteFacts& facts = map.bytes[at];
    const std::size_t first =
        map.runStarts[static_cast<std::size_t>(facts.hexRun - 1)] + 2 * facts.pair;
    const bool whole = first + 1 < reply.size() && map.bytes[first + 1].hexRun == facts.hexRun;
    return std::pair{first, first + (whole ? 2 : 1)};
  };
  for (std::size_t i = 0; i < reply.size(); ++i) {
    ByteFacts& facts = map.bytes[i];
    if (facts.hexDigit) {
      const auto [pairFirst, pairEnd] = pairOf(i);
      Observe(facts, DigitProbes(reply, i, pairFirst, pairEnd), map, form);
    } else {
      Observe(facts, RawByteProbes(reply, i), map, form);
    }
  }
  // A pair whose two digits land in the same fields is one value: changed as
  // a whole, it shows what its extremes affect. (The digits of a state byte
  // land apart and keep to their own bits.)
  for (const std::size_t start : map.runStarts) {
    const int run = map.bytes[start].hexRun;
    for (std::size_t i = start; i + 1 < reply.size() && map.bytes[i + 1].hexRun == run; i += 2) {
      if (map.bytes[i].fields != map.bytes[i + 1].fields) continue;
      const auto [pairFirst, pairEnd] = pairOf(i);
      ObservePair(map.bytes[i], map.bytes[i + 1], PairProbes(reply, pairFirst, pairEnd), map, form);
    }
  }
  for (ByteFacts& facts : map.bytes) facts.role = RoleOf(facts, map.layout, form);
  return map;
}

}  // namespace statusdump
