#include "decode/zkr_reply.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "decode/byte_order.h"
#include "decode/hex_pair.h"
#include "record/block_layout.h"
#include "record/byte_copy.h"
#include "record/fill.h"
#include "record/refusal.h"

namespace prnstat {
namespace {

constexpr ItemBounds kZkrBounds{kZkrMaxCountA, kZkrMaxCountB, kZkrMaxCountC};
using ZkrAreas = BoundedAreas<kZkrBounds>;

// Reply offsets.
constexpr std::size_t kPrefixLength = kZkrPrefix.size();  // 17
constexpr std::size_t kFirstRunText = 17;                 // 20 pairs: block bytes 0 to 19
constexpr std::size_t kNameText = 57;                     // 64 plain characters
constexpr std::size_t kSecondRunText = 121;               // 62 pairs: block bytes 84 to 145
static_assert(kPrefixLength == kFirstRunText);

// ZkrBlock offsets.
constexpr std::size_t kKind = 0;
constexpr std::size_t kPrinterState = 1;
constexpr std::size_t kStatusCode = 2;  // 16-bit
constexpr std::size_t kFlagsLow = 4;
constexpr std::size_t kDetailCode = 5;
constexpr std::size_t kDetailBits = 10;    // 32-bit
constexpr std::size_t kDetailValue1 = 14;  // 16-bit
constexpr std::size_t kDetailValue2 = 16;  // 16-bit
constexpr std::size_t kName = 20;          // 64 characters, copied from the reply as they are
constexpr std::size_t kSecondRun = 84;
constexpr std::size_t kCounter1 = 85;   // 16-bit
constexpr std::size_t kCounter2 = 88;   // 16-bit
constexpr std::size_t kAlertBits = 90;  // 16-bit
constexpr std::size_t kLevelsA = 92;    // 4 bytes, last element first
constexpr std::size_t kLevelsB = 96;    // one byte per element
constexpr std::size_t kLevel1 = 97;
constexpr std::size_t kLevel2 = 98;
constexpr std::size_t kCode2Run = 100;
constexpr std::size_t kFlagsHigh = 104;
constexpr std::size_t kCode1Run = 105;
constexpr std::size_t kStatesA = 113;
constexpr std::size_t kSpareField1 = 119;  // 32-bit, not mapped
constexpr std::size_t kSpareField2 = 123;  // 32-bit, not mapped
constexpr std::size_t kSubStatus = 127;    // 16-bit
constexpr std::size_t kSpareField3 = 129;  // 32-bit, not mapped
constexpr std::size_t kRawValues = 135;
constexpr std::size_t kSpareField4 = 142;  // 16-bit, not mapped

constexpr std::size_t kFirstRunPairs = kName;                        // 20
constexpr std::size_t kSecondRunPairs = kZkrBlockSize - kSecondRun;  // 62
static_assert(kSecondRunText + 2 * kSecondRunPairs == kZkrReplyLength);
static_assert(kNameText + kNameTextLength == kSecondRunText);
static_assert(kName + kNameTextLength == kSecondRun);

// Detail bit 8 marks a detail state of 1 whatever the flag word says.
constexpr std::uint32_t kDetailStateBit = 0x100;

using ReplyText = std::span<const std::uint8_t, kZkrReplyLength>;
using BlockBytes = std::span<std::uint8_t, kZkrBlockSize>;
using ConstBlockBytes = std::span<const std::uint8_t, kZkrBlockSize>;

constexpr bool IsAsciiLetter(char c) noexcept {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The prefix with its letters in lower case, and a mask with 0x20 at each
// letter: a reply byte OR'ed with the mask equals the lower-case prefix byte
// exactly when it is that letter in either case, or the same non-letter.
struct PrefixPattern {
  std::array<std::uint8_t, kPrefixLength> lowered{};
  std::array<std::uint8_t, kPrefixLength> caseBits{};
};

constexpr PrefixPattern kPrefixPattern = [] {
  PrefixPattern pattern;
  for (std::size_t i = 0; i < kPrefixLength; ++i) {
    const bool letter = IsAsciiLetter(kZkrPrefix[i]);
    pattern.caseBits[i] = letter ? 0x20 : 0x00;
    pattern.lowered[i] = static_cast<std::uint8_t>(kZkrPrefix[i] | pattern.caseBits[i]);
  }
  return pattern;
}();

std::uint64_t Load64(const std::uint8_t* bytes) noexcept {
  std::uint64_t word;
  std::memcpy(&word, bytes, sizeof word);
  return word;
}

// Compares the prefix, letters without regard to ASCII case, everything
// else exactly; eight bytes at a time, not byte by byte.
// Saves 55 of 887 instructions per ZKR reply on the DLL (linux64: 108 of 880).
bool HasZkrPrefix(std::span<const std::uint8_t, kPrefixLength> text) noexcept {
  static_assert(kPrefixLength == 2 * sizeof(std::uint64_t) + 1);
  std::uint64_t difference = 0;
  for (std::size_t at = 0; at < 2 * sizeof(std::uint64_t); at += sizeof(std::uint64_t)) {
    difference |= (Load64(text.data() + at) | Load64(kPrefixPattern.caseBits.data() + at)) ^
                  Load64(kPrefixPattern.lowered.data() + at);
  }
  const std::size_t last = kPrefixLength - 1;
  difference |= static_cast<std::uint8_t>((text[last] | kPrefixPattern.caseBits[last]) ^
                                          kPrefixPattern.lowered[last]);
  return difference == 0;
}

// The first byte at which `text` leaves the prefix, once HasZkrPrefix has
// refused it; the last one where it refused only that byte.
std::uint8_t FirstPrefixMismatch(std::span<const std::uint8_t, kPrefixLength> text) noexcept {
  std::uint8_t at = 0;
  while (at + 1U < kPrefixLength &&
         (text[at] | kPrefixPattern.caseBits[at]) == kPrefixPattern.lowered[at]) {
    ++at;
  }
  return at;
}

// A long array B takes its levels from block bytes 96 on (kLevelsB), through
// the sub-status and four fields mapped to nothing; those big-endian fields
// are turned to host order in place, so that the levels see them in host
// order. The other big-endian fields are read big-endian where they lie
// (MapZkrBlock); the two mapped to nothing below byte 96 (at 6 and 18) are
// read by nothing.
void ConvertFieldsArrayBReaches(BlockBytes block) noexcept {
  static_assert(kLevelsB + kZkrMaxCountB == kZkrBlockSize && kSpareField1 > kLevelsB);
  BigEndian32ToHost<kSpareField1>(block);
  BigEndian32ToHost<kSpareField2>(block);
  BigEndian16ToHost<kSubStatus>(block);
  BigEndian32ToHost<kSpareField3>(block);
  BigEndian16ToHost<kSpareField4>(block);
}

// StatusDetail.state: 1 when detail bit 8 is set; otherwise 0 when the flag
// word's high byte is set; otherwise decided by its low byte.
std::uint8_t DetailState(std::uint32_t detailBits, std::uint16_t statusFlags) noexcept {
  if ((detailBits & kDetailStateBit) != 0) {
    return 1;
  }
  if ((statusFlags >> 8) != 0) {
    return 0;
  }
  switch (statusFlags & 0xFF) {
    case 0x00:
    case 0x12:
      return 0xFF;
    case 0x01:
      return 0x00;
    default:
      return 0x01;
  }
}

// The name is taken from the reply, where it lies as the block holds it.
// The fields a ZKR reply does not carry keep the fresh record's values:
// infoVersion 1 (NewRecordBlock's), auxFlag, extraValue and the detail's
// extra and mark 0.
void MapZkrBlock(StatusInfo& record, const ZkrAreas& areas, ConstBlockBytes block,
                 std::span<const std::uint8_t, kNameTextLength> nameText) noexcept {
  record.printerState = block[kPrinterState];
  record.statusCode = LoadBigEndian16At<kStatusCode>(block);
  record.statusFlags = static_cast<std::uint16_t>((block[kFlagsHigh] << 8) | block[kFlagsLow]);
  record.subStatus = Load16At<kSubStatus>(block);
  record.alertBits = LoadBigEndian16At<kAlertBits>(block);

  StatusDetail& detail = *areas.detail;
  detail.code = block[kDetailCode];
  detail.value1 = LoadBigEndian16At<kDetailValue1>(block);
  detail.value2 = LoadBigEndian16At<kDetailValue2>(block);
  detail.bits = LoadBigEndian32At<kDetailBits>(block);
  detail.state = DetailState(detail.bits, record.statusFlags);

  CopyNameText(areas.name, nameText);

  record.counter1 = LoadBigEndian16At<kCounter1>(block);
  record.counter2 = LoadBigEndian16At<kCounter2>(block);
  record.level1 = block[kLevel1];
  record.level2 = block[kLevel2];

  FillItemArrays<kZkrBounds>(areas, {.levelsALastFirst = block.subspan<kLevelsA, kZkrMaxCountA>(),
                                     .statesA = block[kStatesA],
                                     .levelsB = block.subspan<kLevelsB, kZkrMaxCountB>(),
                                     .code1 = block.subspan<kCode1Run, kZkrMaxCountC>(),
                                     .rawValues = block.subspan<kRawValues, kZkrMaxCountC>(),
                                     .code2 = block.subspan<kCode2Run, kZkrMaxCountC>()});
}

// DecodeZkrBlock but for the name: its place in the block is left as it
// was. ReadZkrStatus maps the name from the reply, so it does not copy it
// into the block first.
template <RecordOutcome Outcome>
Outcome DecodeZkrRuns(BlockBytes out, std::span<const std::uint8_t> reply) noexcept {
  if (reply.size() < kZkrReplyLength) {
    return Report<Outcome>(
        {.result = ERR_BAD_SIZE, .check = RefusalCheck::kReplyTooShort, .length = kZkrReplyLength});
  }
  const ReplyText text = reply.first<kZkrReplyLength>();
  if (!HasZkrPrefix(text.first<kPrefixLength>())) {
    return Report<Outcome>({.result = ERR_BAD_REPLY,
                            .check = RefusalCheck::kPrefixMismatch,
                            .offset = FirstPrefixMismatch(text.first<kPrefixLength>())});
  }
  // Both runs in one call, the kind's pair with the first. Whatever else is
  // wrong, an invalid kind pair is reported first, then a wrong kind, then
  // the rest of the first run, then the second run.
  const std::size_t validRuns = DecodeHexRuns(
      {MakeHexRun(text.subspan<kFirstRunText, 2 * kFirstRunPairs>(), out.first<kFirstRunPairs>()),
       MakeHexRun(text.subspan<kSecondRunText, 2 * kSecondRunPairs>(),
                  out.subspan<kSecondRun, kSecondRunPairs>())});
  if (validRuns == 0 && !DecodeHexPair(text.subspan<kFirstRunText, 2>(), out[kKind])) {
    return Report<Outcome>({.result = ERR_BAD_REPLY,
                            .check = RefusalCheck::kBadHexDigit,
                            .offset = kFirstRunText,
                            .length = 2,
                            .base = kFirstRunText,
                            .run = 1});
  }
  if (out[kKind] != kZkrStatusKind) {
    return Report<Outcome>({.result = ERR_UNEXPECTED_REPLY,
                            .check = RefusalCheck::kWrongKind,
                            .offset = kFirstRunText,
                            .length = 2,
                            .expected = kZkrStatusKind,
                            .value = out[kKind]});
  }
  if (validRuns == 0) {
    return Report<Outcome>({.result = ERR_BAD_REPLY,
                            .check = RefusalCheck::kBadHexDigit,
                            .offset = kFirstRunText + 2,
                            .length = 2 * (kFirstRunPairs - 1),
                            .base = kFirstRunText,
                            .run = 1});
  }
  if (validRuns == 1) {
    return Report<Outcome>({.result = ERR_BAD_REPLY,
                            .check = RefusalCheck::kBadHexDigit,
                            .offset = kSecondRunText,
                            .length = 2 * kSecondRunPairs,
                            .base = kSecondRunText,
                            .run = 2});
  }
  ConvertFieldsArrayBReaches(out);
  return Report<Outcome>({});
}

}  // namespace

template <RecordOutcome Outcome>
Outcome DecodeZkrBlock(ZkrBlock& block, std::span<const std::uint8_t> reply) noexcept {
  const BlockBytes out{block};
  const auto decoded = DecodeZkrRuns<Outcome>(out, reply);
  if (ResultOf(decoded) == RESULT_OK) {
    CopyFixed(out.subspan<kName, kNameTextLength>(),
              reply.first<kZkrReplyLength>().subspan<kNameText, kNameTextLength>());
  }
  return decoded;
}

template <RecordOutcome Outcome>
Outcome ReadZkrStatus(StatusInfo& record, std::span<const std::uint8_t> reply) noexcept {
  ZkrBlock block;
  const auto decoded = DecodeZkrRuns<Outcome>(block, reply);
  if (ResultOf(decoded) != RESULT_OK) {
    return decoded;
  }
  // Larger counts would take array bytes from beyond the reply's runs.
  const std::optional<ZkrAreas> areas = ZkrAreas::Of(record);
  if (!areas) {
    return Report<Outcome>(CountsBeyond<kZkrBounds>());
  }
  MapZkrBlock(record, *areas, block,
              reply.first<kZkrReplyLength>().subspan<kNameText, kNameTextLength>());
  return Report<Outcome>({});
}

template std::int32_t DecodeZkrBlock(ZkrBlock&, std::span<const std::uint8_t>) noexcept;
template Refusal DecodeZkrBlock(ZkrBlock&, std::span<const std::uint8_t>) noexcept;
template std::int32_t ReadZkrStatus(StatusInfo&, std::span<const std::uint8_t>) noexcept;
template Refusal ReadZkrStatus(StatusInfo&, std::span<const std::uint8_t>) noexcept;

}  // namespace prnstat
