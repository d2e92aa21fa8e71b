// statusdump explain: walks one reply in order and says, for each run of
// bytes, what it is and where it lands in the record.
//
// How the map is found. This file keeps no table of where the decoders read
// their fields; it learns the map from the loaded module through its exports.
// The reply is decoded once; then each reply byte is changed in turn (a digit
// of a ZKR hex pair to other hex digits, any other byte XOR'ed with each
// single bit and set to 0x00 and 0xFF), the changed reply is decoded, and the
// whole record block is compared with the first one, the five pointer fields
// taken as offsets from the record. A record byte that holds the changed
// value after every accepted change is where the reply byte lands (its
// primary field); other fields that change are listed as "also affects"
// (masks, valid flags, detail state); a byte that changes nothing is not
// used by the record. Whether a ZKR byte is a hex digit of a pair is learned
// the same way: a non-digit there makes the module refuse the reply while
// other digits do not. Field names come from the host header alone: offsetof
// in StatusInfo, StatusDetail and the item structures, areas placed from the
// counts.
//
// Why: a second copy of the decoders' offsets would drift from the module
// without anyone noticing, and the tool would then explain a module that no
// longer exists. A learned map always describes the module that is loaded,
// the one a host gets, and costs a few thousand decodes (milliseconds).
//
// A refused reply is located the same way: its first k+1 bytes are spliced
// over a reply the module accepts, built from the form's fixed parts only
// (ReferenceReply), and the smallest k that fails with the same result code
// is the failing position. The kind of byte at k (prefix, signature, hex
// digit and its pair number, field) comes from the learned map of that
// accepted reply, not from constants; so does the length a form needs.
#include "explain.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <iomanip>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <sstream>
#include <utility>

#include "names.h"

namespace statusdump {
namespace {

using Bytes = std::vector<std::uint8_t>;

// ---- The record layout, from the host header ----

struct FieldSpan {
  std::string name;
  std::uint32_t offset;
  std::uint32_t size;
};

#define STATUSDUMP_FIELD(type, field)                                     \
  FieldSpan {                                                             \
#field, static_cast < std::uint32_t>(offsetof(type, field)),          \
        static_cast < std::uint32_t>(sizeof(std::declval <type>().field)) \
  }

std::vector<FieldSpan> HeaderFields() {
  return {STATUSDUMP_FIELD(StatusInfo, infoSize),
          STATUSDUMP_FIELD(StatusInfo, infoVersion),
          STATUSDUMP_FIELD(StatusInfo, auxFlag),
          STATUSDUMP_FIELD(StatusInfo, printerState),
          STATUSDUMP_FIELD(StatusInfo, statusCode),
          STATUSDUMP_FIELD(StatusInfo, subStatus),
          STATUSDUMP_FIELD(StatusInfo, statusFlags),
          STATUSDUMP_FIELD(StatusInfo, alertBits),
          STATUSDUMP_FIELD(StatusInfo, detail),
          STATUSDUMP_FIELD(StatusInfo, name),
          STATUSDUMP_FIELD(StatusInfo, counter1),
          STATUSDUMP_FIELD(StatusInfo, counter2),
          STATUSDUMP_FIELD(StatusInfo, level1),
          STATUSDUMP_FIELD(StatusInfo, level2),
          STATUSDUMP_FIELD(StatusInfo, reserved34),
          STATUSDUMP_FIELD(StatusInfo, countA),
          STATUSDUMP_FIELD(StatusInfo, itemsA),
          STATUSDUMP_FIELD(StatusInfo, reserved44),
          STATUSDUMP_FIELD(StatusInfo, countB),
          STATUSDUMP_FIELD(StatusInfo, itemsB),
          STATUSDUMP_FIELD(StatusInfo, extraValue),
          STATUSDUMP_FIELD(StatusInfo, countC),
          STATUSDUMP_FIELD(StatusInfo, itemsC),
          STATUSDUMP_FIELD(StatusInfo, conditionMask),
          STATUSDUMP_FIELD(StatusInfo, errorConditionMask),
          STATUSDUMP_FIELD(StatusInfo, reserved76)};
}

std::vector<FieldSpan> LevelItemFields() {
  return {STATUSDUMP_FIELD(LevelItem, valid), STATUSDUMP_FIELD(LevelItem, index),
          STATUSDUMP_FIELD(LevelItem, level), STATUSDUMP_FIELD(LevelItem, state)};
}

std::vector<FieldSpan> ValueItemFields() {
  return {STATUSDUMP_FIELD(ValueItem, valid),   STATUSDUMP_FIELD(ValueItem, notFirst),
          STATUSDUMP_FIELD(ValueItem, value),   STATUSDUMP_FIELD(ValueItem, code1),
          STATUSDUMP_FIELD(ValueItem, code2),   STATUSDUMP_FIELD(ValueItem, code3),
          STATUSDUMP_FIELD(ValueItem, reserved)};
}

std::vector<FieldSpan> DetailFields() {
  return {STATUSDUMP_FIELD(StatusDetail, code),   STATUSDUMP_FIELD(StatusDetail, state),
          STATUSDUMP_FIELD(StatusDetail, value1), STATUSDUMP_FIELD(StatusDetail, value2),
          STATUSDUMP_FIELD(StatusDetail, extra),  STATUSDUMP_FIELD(StatusDetail, mark),
          STATUSDUMP_FIELD(StatusDetail, bits),   STATUSDUMP_FIELD(StatusDetail, reserved)};
}

#undef STATUSDUMP_FIELD

// The pointer fields, compared as offsets from the record.
constexpr std::array<std::size_t, 5> kPointerFields = {
    offsetof(StatusInfo, itemsA), offsetof(StatusInfo, itemsB), offsetof(StatusInfo, itemsC),
    offsetof(StatusInfo, detail), offsetof(StatusInfo, name)};

struct Layout {
  std::vector<FieldSpan> fields;
  std::vector<int> fieldAt;              // field index of each record byte, -1 for none
  std::array<std::uint32_t, 5> areas{};  // in kPointerFields order
};

Layout MakeLayout(const Counts& counts, std::uint32_t blockSize) {
  Layout layout;
  const auto add = [&layout](const std::string& prefix, std::uint32_t base,
                             const std::vector<FieldSpan>& fields) {
    for (const FieldSpan& field : fields) {
      layout.fields.push_back({prefix + field.name, base + field.offset, field.size});
    }
  };
  add("", 0, HeaderFields());
  std::uint32_t at = sizeof(StatusInfo);
  const auto addItems = [&](const char* array, std::uint32_t count, std::uint32_t size,
                            const std::vector<FieldSpan>& fields) {
    for (std::uint32_t i = 0; i < count; ++i, at += size) {
      add(std::string(array) + "[" + std::to_string(i) + "].", at, fields);
    }
  };
  layout.areas[0] = at;
  addItems("itemsA", counts[0], sizeof(LevelItem), LevelItemFields());
  layout.areas[1] = at;
  addItems("itemsB", counts[1], sizeof(LevelItem), LevelItemFields());
  layout.areas[2] = at;
  addItems("itemsC", counts[2], sizeof(ValueItem), ValueItemFields());
  layout.areas[3] = at;
  add("detail.", at, DetailFields());
  at += sizeof(StatusDetail);
  layout.areas[4] = at;
  layout.fields.push_back({"name", at, blockSize > at ? blockSize - at : 0});
  layout.fieldAt.assign(blockSize, -1);
  for (std::size_t f = 0; f < layout.fields.size(); ++f) {
    const FieldSpan& field = layout.fields[f];
    for (std::uint32_t b = field.offset; b < field.offset + field.size && b < blockSize; ++b) {
      layout.fieldAt[b] = static_cast<int>(f);
    }
  }
  return layout;
}

// ---- Decoding through the exports ----

struct Decoded {
  std::int32_t result = ERR_FAILED;
  Bytes block;  // the record, pointer fields as offsets from its first byte
};

template <typename Field>
std::uint32_t OffsetInRecord(const StatusInfo& record, Field field) {
  const auto area = reinterpret_cast<std::uintptr_t>(PRNSTAT_ADDRESS(field, &record));
  return static_cast<std::uint32_t>(area - reinterpret_cast<std::uintptr_t>(&record));
}

Decoded Decode(std::span<const std::uint8_t> reply, Form form) {
  // An empty reply still has an address: the module reports its length.
  static const std::uint8_t kNoBytes = 0;
  StatusInfo* raw = nullptr;
  Decoded decoded;
  decoded.result = CreateStatusInfo(&raw, reply.empty() ? &kNoBytes : reply.data(),
                                    static_cast<std::uint32_t>(reply.size()), 0,
                                    form == Form::kZkr ? PRNSTAT_FORM_ZKR : PRNSTAT_FORM_PACKET);
  const prnstat::StatusInfoPtr record(raw);
  if (!record) return decoded;
  const auto* first = reinterpret_cast<const std::uint8_t*>(record.get());
  decoded.block.assign(first, first + record->infoSize);
  const std::array<std::uint32_t, 5> offsets = {
      OffsetInRecord(*record, record->itemsA), OffsetInRecord(*record, record->itemsB),
      OffsetInRecord(*record, record->itemsC), OffsetInRecord(*record, record->detail),
      OffsetInRecord(*record, record->name)};
  for (std::size_t i = 0; i < kPointerFields.size(); ++i) {
    std::memcpy(decoded.block.data() + kPointerFields[i], &offsets[i], sizeof offsets[i]);
  }
  return decoded;
}

bool Accepted(std::int32_t result) {
  return result == RESULT_OK;
}

// ---- Hex digits: the text syntax of a pair, not where pairs are ----

bool IsHexDigit(std::uint8_t c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

int DigitValue(std::uint8_t c) {
  if (c >= '0' && c <= '9') return c - '0';
  return (c | 0x20) - 'a' + 10;
}

std::uint8_t DigitChar(int value) {
  return static_cast<std::uint8_t>("0123456789ABCDEF"[value & 15]);
}

std::string HexByte(std::uint8_t value) {
  const std::string digits = "0123456789ABCDEF";
  return {digits[value >> 4], digits[value & 15]};
}

// ---- The learned map ----

enum class Role {
  kPrefix,       // ZKR bytes that must hold their value, outside the hex runs
  kSignature,    // packet bytes that must hold (some of) their values
  kCheck,        // bytes checked by the module that land in no field
  kUnused,       // bytes that change nothing
  kHeaderField,  // the header fields of StatusInfo
  kDetailField,
  kItemLevel,
  kStateByte,
  kItemElement,  // array C
  kNameText,
};

const char* RoleName(Role role) {
  switch (role) {
    case Role::kPrefix:
      return "prefix";
    case Role::kSignature:
      return "signature";
    case Role::kCheck:
      return "checked";
    case Role::kUnused:
      return "not used by the record";
    case Role::kHeaderField:
      return "header field";
    case Role::kDetailField:
      return "detail field";
    case Role::kItemLevel:
      return "item level";
    case Role::kStateByte:
      return "state byte";
    case Role::kItemElement:
      return "item element";
    case Role::kNameText:
      return "name text";
  }
  return "?";
}

struct ByteFacts {
  bool hexDigit = false;
  int hexRun = 0;                   // 1, 2, ... for the digits of a pair run; 0 outside
  std::size_t pair = 0;             // pair number within its run
  std::vector<std::size_t> fields;  // primary fields
  std::set<std::size_t> alsoAffects;
  std::set<std::int32_t> refusedWith;
  Role role = Role::kUnused;
};

struct ReplyMap {
  Layout layout;
  Decoded base;
  std::vector<ByteFacts> bytes;
  std::vector<std::size_t> runStarts;  // first reply byte of each hex run
};

// A ZKR byte is a digit of a hex pair when a non-digit there is refused as a
// malformed reply while some other digit is not.
bool IsPairDigit(const Bytes& reply, std::size_t at, Form form) {
  if (!IsHexDigit(reply[at])) return false;
  Bytes probe = reply;
  probe[at] = reply[at] ^ 0x80;
  if (Decode(probe, form).result != ERR_BAD_REPLY) return false;
  for (int bit = 0; bit < 4; ++bit) {
    probe[at] = DigitChar(DigitValue(reply[at]) ^ (1 << bit));
    if (Decode(probe, form).result != ERR_BAD_REPLY) return true;
  }
  return false;
}

struct Probe {
  Bytes reply;
  std::uint8_t value;  // the byte (or pair) value this change gives
};

std::uint8_t PairValue(const Bytes& text, std::size_t pairFirst, std::size_t pairEnd) {
  int value = 0;
  for (std::size_t i = pairFirst; i < pairEnd; ++i) value = value * 16 + DigitValue(text[i]);
  return static_cast<std::uint8_t>(value);
}

// One digit changed to each digit that differs from it in one bit.
std::vector<Probe> DigitProbes(const Bytes& reply, std::size_t at, std::size_t pairFirst,
                               std::size_t pairEnd) {
  std::vector<Probe> probes;
  for (int bit = 0; bit < 4; ++bit) {
    Bytes changed = reply;
    changed[at] = DigitChar(DigitValue(reply[at]) ^ (1 << bit));
    probes.push_back({changed, PairValue(changed, pairFirst, pairEnd)});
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
    const std::uint8_t value = PairValue(changed, pairFirst, pairEnd);
    if (value != PairValue(reply, pairFirst, pairEnd)) probes.push_back({changed, value});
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

Role RoleOf(const ByteFacts& facts, const Layout& layout, Form form) {
  if (!facts.fields.empty()) {
    const std::string& name = layout.fields[facts.fields.front()].name;
    const auto endsWith = [&name](const std::string& end) {
      return name.size() >= end.size() &&
             name.compare(name.size() - end.size(), end.size(), end) == 0;
    };
    if (name == "name") return Role::kNameText;
    if (name.starts_with("detail.")) return Role::kDetailField;
    if (name.starts_with("itemsC[")) return Role::kItemElement;
    if (name.starts_with("items") && endsWith(".state")) return Role::kStateByte;
    if (name.starts_with("items") && endsWith(".level")) return Role::kItemLevel;
    if (name.starts_with("items")) return Role::kItemElement;
    return Role::kHeaderField;
  }
  if (facts.refusedWith.contains(ERR_BAD_REPLY) && !facts.hexDigit) {
    return form == Form::kZkr ? Role::kPrefix : Role::kSignature;
  }
  return facts.refusedWith.empty() ? Role::kUnused : Role::kCheck;
}

// What the probes of one byte show: the fields it lands in, the others it
// changes, the results of the changes the module refuses.
void Observe(ByteFacts& facts, const std::vector<Probe>& probes, const ReplyMap& map, Form form) {
  const Bytes& base = map.base.block;
  const Layout& layout = map.layout;
  std::vector<bool> holds(base.size(), true), changed(base.size(), false);
  // The contents each changed field takes, the first decode's included, each
  // as an FNV-1a hash of its bytes.
  std::map<std::size_t, std::set<std::uint64_t>> contents;
  const auto contentOf = [&layout](const Bytes& block, std::size_t field) {
    const FieldSpan& span = layout.fields[field];
    std::uint64_t hash = 0xCBF29CE484222325ull;
    for (std::uint32_t b = span.offset; b < span.offset + span.size; ++b) {
      hash = (hash ^ block[b]) * 0x100000001B3ull;
    }
    return hash;
  };
  int accepted = 0;
  for (const Probe& probe : probes) {
    const Decoded decoded = Decode(probe.reply, form);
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
    const Decoded decoded = Decode(probe.reply, form);
    for (ByteFacts* digit : {&high, &low}) {
      if (!Accepted(decoded.result) || decoded.block.size() != map.base.block.size()) {
        digit->refusedWith.insert(decoded.result);
        continue;
      }
      for (std::size_t b = 0; b < decoded.block.size(); ++b) {
        const int field = map.layout.fieldAt[b];
        if (decoded.block[b] == map.base.block[b] || field < 0) continue;
        const auto index = static_cast<std::size_t>(field);
        if (std::find(digit->fields.begin(), digit->fields.end(), index) == digit->fields.end()) {
          digit->alsoAffects.insert(index);
        }
      }
    }
  }
}

std::optional<ReplyMap> LearnMap(const Bytes& reply, Form form, const Counts& counts) {
  ReplyMap map;
  map.base = Decode(reply, form);
  if (!Accepted(map.base.result)) return std::nullopt;
  map.layout = MakeLayout(counts, static_cast<std::uint32_t>(map.base.block.size()));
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

// ---- The document ----

std::string Latin1Text(std::span<const std::uint8_t> bytes) {
  std::string text(bytes.begin(), bytes.end());
  std::string out;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte == 0) {
      out += "\\0";  // a NUL would end the text for Latin1ToUtf8
    } else {
      const char one[2] = {c, '\0'};
      out += Latin1ToUtf8(one);
    }
  }
  return out;
}

std::string HexBytes(std::span<const std::uint8_t> bytes) {
  std::string out;
  for (const std::uint8_t byte : bytes) out += (out.empty() ? "" : " ") + HexByte(byte);
  return out;
}

Json FieldValue(const Bytes& block, const FieldSpan& field) {
  const auto bytes = std::span<const std::uint8_t>(block).subspan(field.offset, field.size);
  if (field.name == "name") {
    const auto end = std::find(bytes.begin(), bytes.end(), 0);
    return Latin1Text(bytes.first(static_cast<std::size_t>(end - bytes.begin())));
  }
  if (field.size > 4) return HexBytes(bytes);
  std::uint32_t value = 0;
  for (std::size_t b = bytes.size(); b-- > 0;) value = value << 8 | bytes[b];
  return value;
}

Json ResultJson(std::int32_t code) {
  return {{"code", code}, {"name", ResultName(code)}};
}

Json NamesOf(const Layout& layout, const std::set<std::size_t>& fields) {
  Json names = Json::array();
  for (const std::size_t field : fields) names.push_back(layout.fields[field].name);
  return names;
}

Json RunJson(const Bytes& reply, const ReplyMap& map, std::size_t first, std::size_t last,
             Form form) {
  const ByteFacts& facts = map.bytes[first];
  const auto raw = std::span<const std::uint8_t>(reply).subspan(first, last - first + 1);
  Json run = {{"first", first}, {"last", last}};
  if (form == Form::kZkr) {
    run["text"] = Latin1Text(raw);
  } else {
    run["bytes"] = HexBytes(raw);
  }
  run["role"] = RoleName(facts.role);
  if (facts.hexRun > 0) {
    run["hexRun"] = facts.hexRun;
    run["pairs"] = {facts.pair, map.bytes[last].pair};
    // The pair bytes the digits stand for; a lone digit of a split pair is
    // its own value.
    Bytes decoded;
    for (std::size_t i = first; i <= last; ++i) {
      const bool pairStart =
          (i - map.runStarts[static_cast<std::size_t>(facts.hexRun - 1)]) % 2 == 0;
      if (pairStart && i + 1 <= last) {
        decoded.push_back(
            static_cast<std::uint8_t>(DigitValue(reply[i]) * 16 + DigitValue(reply[i + 1])));
        ++i;
      } else {
        decoded.push_back(static_cast<std::uint8_t>(DigitValue(reply[i])));
      }
    }
    run["decoded"] = HexBytes(decoded);
  }
  Json fields = Json::array();
  std::set<std::size_t> alsoAffects;
  std::set<std::int32_t> refused;
  for (std::size_t i = first; i <= last; ++i) {
    alsoAffects.insert(map.bytes[i].alsoAffects.begin(), map.bytes[i].alsoAffects.end());
    refused.insert(map.bytes[i].refusedWith.begin(), map.bytes[i].refusedWith.end());
  }
  for (const std::size_t field : facts.fields) {
    const FieldSpan& span = map.layout.fields[field];
    fields.push_back({{"field", span.name}, {"value", FieldValue(map.base.block, span)}});
    alsoAffects.erase(field);
  }
  if (!fields.empty()) run["fields"] = fields;
  if (!alsoAffects.empty()) run["alsoAffects"] = NamesOf(map.layout, alsoAffects);
  if (!refused.empty()) {
    Json names = Json::array();
    for (const std::int32_t code : refused) names.push_back(ResultName(code));
    run["refusedWith"] = names;
  }
  return run;
}

Json RunsJson(const Bytes& reply, const ReplyMap& map, Form form) {
  Json runs = Json::array();
  std::size_t first = 0;
  for (std::size_t i = 1; i <= reply.size(); ++i) {
    const auto same = [&](const ByteFacts& a, const ByteFacts& b) {
      return a.role == b.role && a.fields == b.fields && a.hexRun == b.hexRun;
    };
    if (i == reply.size() || !same(map.bytes[first], map.bytes[i])) {
      runs.push_back(RunJson(reply, map, first, i - 1, form));
      first = i;
    }
  }
  return runs;
}

// Where the record's own pointer fields place the areas, against the areas
// placed from the counts: any difference is reported, not hidden.
Json LayoutWarnings(const ReplyMap& map) {
  Json warnings = Json::array();
  const char* const names[] = {"itemsA", "itemsB", "itemsC", "detail", "name"};
  for (std::size_t i = 0; i < kPointerFields.size(); ++i) {
    std::uint32_t offset = 0;
    std::memcpy(&offset, map.base.block.data() + kPointerFields[i], sizeof offset);
    if (offset != map.layout.areas[i]) {
      warnings.push_back(std::string(names[i]) + " points to offset " + std::to_string(offset) +
                         ", the counts place it at " + std::to_string(map.layout.areas[i]));
    }
  }
  return warnings;
}

// The shortest prefix of `reply` the module does not refuse for its length.
std::size_t NeededLength(const Bytes& reply, Form form) {
  for (std::size_t length = 0; length < reply.size(); ++length) {
    if (Decode(std::span(reply).first(length), form).result != ERR_BAD_SIZE) return length;
  }
  return reply.size();
}

// Filler long enough for either form; ReferenceReply cuts it to length.
constexpr std::size_t kFillerLength = 512;

Bytes UncutReference(Form form) {
  if (form == Form::kZkr) {
    const std::string prefix = "@ZKR STATUS CODE=51";  // the prefix and the status reply kind
    Bytes reply(prefix.begin(), prefix.end());
    while (reply.size() < kFillerLength) {
      reply.push_back('0');
      reply.push_back('1');
    }
    return reply;
  }
  Bytes reply(kFillerLength, 0x01);
  reply[0] = 0xFF;  // the packet signature
  reply[3] = 0xFF;
  reply[16] = 0xC2;
  return reply;
}

Json Failure(const Bytes& reply, Form form, const Counts& counts, std::int32_t result) {
  const Bytes reference = ReferenceReply(form);
  if (result == ERR_BAD_SIZE) {
    return {
        {"check", "length"},
        {"length", reply.size()},
        {"neededLength", reference.size()},
        {"description", "the reply has " + std::to_string(reply.size()) + " bytes; a " +
                            FormName(form) + " reply needs " + std::to_string(reference.size())}};
  }
  const std::optional<ReplyMap> map = LearnMap(reference, form, counts);
  if (!map) {
    const std::int32_t referenceResult = Decode(reference, form).result;
    if (referenceResult == result) {
      return {{"check", "counts"},
              {"counts", counts},
              {"description", "the module refuses every " + std::string(FormName(form)) +
                                  " reply with these counts"}};
    }
    return {{"check", "unknown"},
            {"description", std::string("a reply made of the form's fixed parts is refused too (") +
                                ResultName(referenceResult) + "): the module changed its form"}};
  }
  // The smallest k: reply bytes 0..k over the accepted reply fail as the
  // reply does.
  const std::size_t span = std::min(reply.size(), reference.size());
  for (std::size_t k = 0; k < span; ++k) {
    Bytes spliced = reference;
    std::copy_n(reply.begin(), k + 1, spliced.begin());
    if (Decode(spliced, form).result != result) continue;
    const ByteFacts& facts = map->bytes[k];
    Json failure = {{"offset", k}, {"byte", reply[k]}};
    if (form == Form::kZkr) failure["text"] = Latin1Text(std::span(reply).subspan(k, 1));
    std::string check;
    std::string where = "byte " + std::to_string(k);
    if (form == Form::kZkr && reply[k] >= 0x20 && reply[k] < 0x7F) {
      where += " '" + std::string(1, static_cast<char>(reply[k])) + "'";
    }
    if (facts.hexRun > 0) {
      failure["hexRun"] = facts.hexRun;
      failure["pair"] = facts.pair;
      where += ", hex run " + std::to_string(facts.hexRun) + " pair " + std::to_string(facts.pair);
    }
    if (facts.role == Role::kPrefix || facts.role == Role::kSignature) {
      check = RoleName(facts.role);
    } else if (facts.hexDigit && !IsHexDigit(reply[k])) {
      check = "hex digit";
    } else if (!facts.fields.empty()) {
      check = "value of " + map->layout.fields[facts.fields.front()].name;
      failure["field"] = map->layout.fields[facts.fields.front()].name;
    } else if (facts.hexRun > 0) {
      check = "value of hex run " + std::to_string(facts.hexRun) + " pair " +
              std::to_string(facts.pair);
    } else {
      check = "value of byte " + std::to_string(k);
    }
    failure["check"] = check;
    const std::string passing =
        k == 0 ? "the accepted reply alone passes"
               : "bytes 0-" + std::to_string(k - 1) + " of this reply over it pass";
    std::string description = check;
    description += " fails at " + where;
    description += " (0x" + HexByte(reply[k]) + "): spliced over an accepted ";
    description += FormName(form);
    description += " reply, " + passing;
    description += ", bytes 0-" + std::to_string(k) + " fail with ";
    description += ResultName(result);
    failure["description"] = description;
    return failure;
  }
  return {{"check", "whole reply"},
          {"description", "no single position: only the reply as a whole fails"}};
}

}  // namespace

Bytes ReferenceReply(Form form) {
  Bytes reply = UncutReference(form);
  reply.resize(NeededLength(reply, form));
  return reply;
}

Json ExplainReply(const Bytes& reply, Form form, const Counts& counts) {
  SetBaseInfo(counts[0], counts[1], counts[2]);
  const std::int32_t result = Decode(reply, form).result;
  Json document = {{"form", FormName(form)},
                   {"length", reply.size()},
                   {"counts", counts},
                   {"result", ResultJson(result)}};
  if (!Accepted(result)) {
    document["meaning"] = ResultMeaning(result);
    document["failure"] = Failure(reply, form, counts, result);
    return document;
  }
  const std::optional<ReplyMap> map = LearnMap(reply, form, counts);
  if (!map) return document;  // not reached: the reply was just accepted
  document["infoSize"] = map->base.block.size();
  const Json warnings = LayoutWarnings(*map);
  if (!warnings.empty()) document["warnings"] = warnings;
  document["runs"] = RunsJson(reply, *map, form);
  return document;
}

namespace {

std::string Shorten(const std::string& text, std::size_t width) {
  return text.size() <= width ? text : text.substr(0, width - 3) + "...";
}

std::string Joined(const Json& names) {
  std::string out;
  for (const Json& name : names) out += (out.empty() ? "" : ", ") + name.get<std::string>();
  return out;
}

std::string ValueText(const Json& value) {
  return value.is_string() ? "\"" + value.get<std::string>() + "\"" : value.dump();
}

}  // namespace

std::string RenderExplained(const Json& e) {
  std::ostringstream out;
  const Json& counts = e["counts"];
  out << e["file"].get<std::string>() << ": " << e["form"].get<std::string>() << " reply, "
      << e["length"].get<std::size_t>() << " bytes, counts " << counts[0] << "," << counts[1] << ","
      << counts[2] << ": " << e["result"]["name"].get<std::string>() << " (" << e["result"]["code"]
      << ")\n";
  if (e.contains("failure")) {
    const Json& failure = e["failure"];
    out << "  " << e["meaning"].get<std::string>() << "\n";
    out << "  first failing check: " << failure["check"].get<std::string>() << "\n";
    out << "  " << failure["description"].get<std::string>() << "\n";
    return out.str();
  }
  for (const Json& warning : e.value("warnings", Json::array())) {
    out << "  warning: " << warning.get<std::string>() << "\n";
  }
  for (const Json& run : e["runs"]) {
    std::ostringstream range;
    range << run["first"] << "-" << run["last"];
    const std::string raw = run.contains("text") ? "\"" + run["text"].get<std::string>() + "\""
                                                 : run["bytes"].get<std::string>();
    std::string what = run["role"].get<std::string>();
    if (run.contains("hexRun")) {
      const Json& pairs = run["pairs"];
      std::string label = "run " + run["hexRun"].dump();
      label += pairs[0] == pairs[1] ? " pair " + pairs[0].dump()
                                    : " pairs " + pairs[0].dump() + "-" + pairs[1].dump();
      label += ": " + what;
      what = label;
    }
    std::ostringstream line;
    line << "  " << std::left << std::setw(9) << range.str() << " " << std::setw(24)
         << Shorten(raw, 24) << " " << std::setw(36) << what;
    if (run.contains("decoded")) {
      line << " = " << std::setw(12) << Shorten(run["decoded"].get<std::string>(), 12);
    }
    std::string lands;
    for (const Json& field : run.value("fields", Json::array())) {
      lands += (lands.empty() ? " -> " : ", ") + field["field"].get<std::string>() + " " +
               ValueText(field["value"]);
    }
    line << lands;
    if (run.contains("alsoAffects")) line << "; also affects " << Joined(run["alsoAffects"]);
    if (run.contains("refusedWith")) line << "; refused: " << Joined(run["refusedWith"]);
    std::string text = line.str();
    text.erase(text.find_last_not_of(' ') + 1);
    out << text << "\n";
  }
  return out.str();
}

}  // namespace statusdump
