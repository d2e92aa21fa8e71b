#include "decode/status_packet.h"

#include <optional>

#include "decode/byte_order.h"
#include "platform/stack_protect.h"
#include "record/block_layout.h"
#include "record/fill.h"
#include "record/refusal_note.h"

namespace prnstat {
namespace {

constexpr ItemBounds kPacketBounds{kPacketMaxCountA, kPacketMaxCountB, kPacketMaxCountC};
using PacketAreas = BoundedAreas<kPacketBounds>;

// Packet offsets.
constexpr std::size_t kSignature0 = 0;  // must be 0xFF
constexpr std::size_t kDetailCode = 2;
constexpr std::size_t kSignature3 = 3;    // must be at least 0xF7
constexpr std::size_t kSignature16 = 16;  // must be 0xC2
constexpr std::size_t kDetailState = 17;
constexpr std::size_t kStatusCode = 18;    // 16-bit LE
constexpr std::size_t kDetailValue1 = 20;  // 16-bit LE
constexpr std::size_t kDetailValue2 = 22;  // 16-bit LE
constexpr std::size_t kDetailExtra = 36;
constexpr std::size_t kPrinterState = 38;
constexpr std::size_t kStatusFlags = 41;  // 16-bit LE
constexpr std::size_t kName = 45;         // 64 characters
constexpr std::size_t kCounter1 = 109;    // 32-bit BE
constexpr std::size_t kCounter2 = 113;    // 32-bit BE
constexpr std::size_t kAlertBits = 117;   // 16-bit BE
constexpr std::size_t kLevelsA = 119;     // 4 bytes, last element first
constexpr std::size_t kLevelB = 125;
constexpr std::size_t kLevel1 = 126;
constexpr std::size_t kLevel2 = 127;
constexpr std::size_t kCode2Run = 129;
constexpr std::size_t kCode1Run = 135;
constexpr std::size_t kStatesA = 144;
constexpr std::size_t kSubStatus = 149;  // 16-bit BE
constexpr std::size_t kRawValues = 161;

constexpr std::uint8_t kSignature0Value = 0xFF;
constexpr std::uint8_t kSignature16Value = 0xC2;
constexpr std::uint8_t kSignature3Minimum = 0xF7;

using PacketBytes = std::span<const std::uint8_t, kPacketLength>;

bool HasSignature(std::span<const std::uint8_t> reply) noexcept {
  return reply[kSignature0] == kSignature0Value && reply[kSignature16] == kSignature16Value &&
         reply[kSignature3] >= kSignature3Minimum;
}

#if defined(PRNSTAT_CHECKED)
// Names the first signature byte that HasSignature found wrong.
void NoteSignatureRefusal(std::span<const std::uint8_t> reply) noexcept {
  if (reply[kSignature0] != kSignature0Value) {
    PRNSTAT_NOTE_REFUSAL(.check = RefusalCheck::kSignatureMismatch, .offset = kSignature0,
                         .expected = kSignature0Value);
  } else if (reply[kSignature16] != kSignature16Value) {
    PRNSTAT_NOTE_REFUSAL(.check = RefusalCheck::kSignatureMismatch, .offset = kSignature16,
                         .expected = kSignature16Value);
  } else {
    PRNSTAT_NOTE_REFUSAL(.check = RefusalCheck::kSignatureMismatch, .offset = kSignature3,
                         .expected = kSignature3Minimum, .atLeast = true);
  }
}
#endif

// The big-endian fields (alert bits, sub-status, both counters) are read in
// place, turned to host order as they are read; the caller's bytes are never
// written.
void MapPacket(StatusInfo& record, const PacketAreas& areas, PacketBytes packet) noexcept {
  record.printerState = packet[kPrinterState];
  record.statusCode = Load16At<kStatusCode>(packet);
  record.subStatus = LoadBigEndian16At<kSubStatus>(packet);
  record.statusFlags = Load16At<kStatusFlags>(packet);
  record.alertBits = LoadBigEndian16At<kAlertBits>(packet);
  record.counter1 = LoadBigEndian32At<kCounter1>(packet);
  record.counter2 = LoadBigEndian32At<kCounter2>(packet);
  record.level1 = packet[kLevel1];
  record.level2 = packet[kLevel2];

  FillItemArrays<kPacketBounds>(areas,
                                {.levelsALastFirst = packet.subspan<kLevelsA, kPacketMaxCountA>(),
                                 .statesA = packet[kStatesA],
                                 .levelsB = packet.subspan<kLevelB, kPacketMaxCountB>(),
                                 .code1 = packet.subspan<kCode1Run, kPacketMaxCountC>(),
                                 .rawValues = packet.subspan<kRawValues, kPacketMaxCountC>(),
                                 .code2 = packet.subspan<kCode2Run, kPacketMaxCountC>()});
  CopyNameText(areas.name, packet.subspan<kName, kNameTextLength>());

  StatusDetail& detail = *areas.detail;
  detail.code = packet[kDetailCode];
  detail.state = packet[kDetailState];
  detail.value1 = Load16At<kDetailValue1>(packet);
  detail.value2 = Load16At<kDetailValue2>(packet);
  detail.extra = packet[kDetailExtra];
  detail.mark = 0;
}

// Codes the packet reports in a numbering of its own, and the mark that
// records the remap. Code 16 is valid only with detail state 2.
constexpr std::uint8_t kRemapMark = 2;
constexpr std::uint8_t kCode16RequiredState = 2;

std::int32_t RemapStatusCode(StatusInfo& record, StatusDetail& detail) noexcept {
  switch (record.statusCode) {
    case 1:
      record.statusCode = 1012;
      detail.mark = kRemapMark;
      return RESULT_OK;
    case 1012:
    case 2:
      detail.mark = kRemapMark;
      return RESULT_OK;
    case 16:
      if (detail.state != kCode16RequiredState) {
        PRNSTAT_NOTE_REFUSAL(.check = RefusalCheck::kMissingDetailState, .offset = kDetailState,
                             .expected = kCode16RequiredState, .value = 16);
        return ERR_FAILED;
      }
      record.statusCode = 4;
      detail.mark = 0;
      return RESULT_OK;
    default:
      return RESULT_OK;
  }
}

}  // namespace

PRNSTAT_STACK_PROTECT std::int32_t ReadPacketStatus(StatusInfo& record,
                                                    std::span<const std::uint8_t> reply) noexcept {
  if (reply.size() < kPacketLength) {
    PRNSTAT_NOTE_REFUSAL(.check = RefusalCheck::kReplyTooShort, .length = kPacketLength,
                         .what = "a status packet");
    return ERR_BAD_SIZE;
  }
  if (!HasSignature(reply)) {
#if defined(PRNSTAT_CHECKED)
    NoteSignatureRefusal(reply);
#endif
    return ERR_BAD_REPLY;
  }
  const std::optional<PacketAreas> areas = PacketAreas::Of(record);
  if (!areas) {
    PRNSTAT_NOTE_REFUSAL(.check = RefusalCheck::kCountsBeyondForm, .what = "a status packet");
    return ERR_BAD_PARAM;
  }
  MapPacket(record, *areas, reply.first<kPacketLength>());
  return RemapStatusCode(record, *areas->detail);
}

}  // namespace prnstat
