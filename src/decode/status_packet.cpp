#include "decode/status_packet.h"

#include <optional>

#include "decode/byte_order.h"
#include "platform/stack_protect.h"
#include "record/block_layout.h"
#include "record/fill.h"
#include "record/refusal.h"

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

// The packet's signature: bytes 0 and 16 fixed, byte 3 at least 0xF7. A
// refusal names the first of them that is wrong.
template <RecordOutcome Outcome>
Outcome CheckSignature(std::span<const std::uint8_t> reply) noexcept {
  if (reply[kSignature0] != kSignature0Value) {
    return Report<Outcome>({.result = ERR_BAD_REPLY,
                            .check = RefusalCheck::kSignatureMismatch,
                            .offset = kSignature0,
                            .expected = kSignature0Value});
  }
  if (reply[kSignature16] != kSignature16Value) {
    return Report<Outcome>({.result = ERR_BAD_REPLY,
                            .check = RefusalCheck::kSignatureMismatch,
                            .offset = kSignature16,
                            .expected = kSignature16Value});
  }
  if (reply[kSignature3] < kSignature3Minimum) {
    return Report<Outcome>({.result = ERR_BAD_REPLY,
                            .check = RefusalCheck::kSignatureMismatch,
                            .atLeast = true,
                            .offset = kSignature3,
                            .expected = kSignature3Minimum});
  }
  return Report<Outcome>({});
}

// The big-endian fields (alert bits, sub-status, both counters) are read in
// place, turned to host order as they are read; the caller's bytes are never
// written. The detail's mark stays the fresh record's 0 unless
// RemapStatusCode sets it (codes 1, 1012 and 2).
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
}

// Codes the packet reports in a numbering of its own, and the mark that
// records the remap. Code 16 is valid only with detail state 2.
constexpr std::uint8_t kRemapMark = 2;
constexpr std::uint8_t kCode16RequiredState = 2;

template <RecordOutcome Outcome>
Outcome RemapStatusCode(StatusInfo& record, StatusDetail& detail) noexcept {
  switch (record.statusCode) {
    case 1:
      record.statusCode = 1012;
      detail.mark = kRemapMark;
      return Report<Outcome>({});
    case 1012:
    case 2:
      detail.mark = kRemapMark;
      return Report<Outcome>({});
    case 16:
      if (detail.state != kCode16RequiredState) {
        return Report<Outcome>({.result = ERR_FAILED,
                                .check = RefusalCheck::kMissingDetailState,
                                .offset = kDetailState,
                                .expected = kCode16RequiredState,
                                .value = 16});
      }
      record.statusCode = 4;
      detail.mark = 0;
      return Report<Outcome>({});
    default:
      return Report<Outcome>({});
  }
}

}  // namespace

template <RecordOutcome Outcome>
PRNSTAT_STACK_PROTECT Outcome ReadPacketStatus(StatusInfo& record,
                                               std::span<const std::uint8_t> reply) noexcept {
  if (reply.size() < kPacketLength) {
    return Report<Outcome>(
        {.result = ERR_BAD_SIZE, .check = RefusalCheck::kReplyTooShort, .length = kPacketLength});
  }
  if (const auto signature = CheckSignature<Outcome>(reply); ResultOf(signature) != RESULT_OK) {
    return signature;
  }
  const std::optional<PacketAreas> areas = PacketAreas::Of(record);
  if (!areas) {
    return Report<Outcome>(CountsBeyond<kPacketBounds>());
  }
  MapPacket(record, *areas, reply.first<kPacketLength>());
  return RemapStatusCode<Outcome>(record, *areas->detail);
}

template std::int32_t ReadPacketStatus(StatusInfo&, std::span<const std::uint8_t>) noexcept;
template Refusal ReadPacketStatus(StatusInfo&, std::span<const std::uint8_t>) noexcept;

}  // namespace prnstat
