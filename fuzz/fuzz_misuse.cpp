// Fuzz target over the checked module (src/checked), under AddressSanitizer:
// random sequences of calls with the misuse a host makes. Records are
// released twice and after other records came and went, handed back at
// addresses inside them, just before them and in blocks of the host's own,
// written just before their start and past their end, and have their headers
// changed. Every such call must be refused with its result code and leave
// memory intact: ASan sees any read or write the module makes outside what it
// owns. The module's lines go to standard error (run it with
// -close_fd_mask=2). The provider takes every number from the input's end.
#include <array>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "fuzz_support.h"
#include "support/reply_builders.h"

namespace {

using prnstat::fuzz::CheckRecord;
using prnstat::fuzz::IsResultCode;

constexpr std::size_t kSlots = 4;
constexpr std::size_t kGuardBytes = 16;  // the checked module's, before and after a record

struct Slot {
  StatusInfo* record = nullptr;    // live
  StatusInfo* released = nullptr;  // released by this slot, kept to hand back
};

StatusInfo* Create(FuzzedDataProvider& input) {
  SetBaseInfo(input.ConsumeIntegralInRange<std::uint32_t>(0, 4), input.ConsumeBool() ? 1 : 0,
              input.ConsumeIntegralInRange<std::uint32_t>(0, 6));
  const bool zkr = input.ConsumeBool();
  const std::vector<std::uint8_t> reply =
      zkr ? prnstat::test::ZkrImage().Encode() : prnstat::test::PacketImage().Encode();
  StatusInfo* record = nullptr;
  const std::int32_t result =
      CreateStatusInfo(&record, reply.data(), static_cast<std::uint32_t>(reply.size()), 0,
                       zkr ? PRNSTAT_FORM_ZKR : PRNSTAT_FORM_PACKET);
  FUZZ_CHECK(IsResultCode(result));
  FUZZ_CHECK((result == RESULT_OK) == (record != nullptr));
  if (record != nullptr) CheckRecord(record);
  return record;
}

// Releases the slot's live record, keeping its address to hand back later.
void Release(Slot& slot, std::int32_t expected) {
  FUZZ_CHECK(DeleteStatusInfo(slot.record) == expected);
  slot.released = slot.record;
  slot.record = nullptr;
}

// A pointer that is no record of the module's, near one or apart from all.
void HandBackAForeignPointer(FuzzedDataProvider& input, const Slot& slot) {
  StatusInfo copy{};
  auto* const bytes = reinterpret_cast<std::uint8_t*>(slot.record);
  StatusInfo* pointer = &copy;
  switch (input.ConsumeIntegralInRange(0, 2)) {
    case 0:  // inside the record
      if (slot.record != nullptr) {
        pointer = reinterpret_cast<StatusInfo*>(
            bytes + input.ConsumeIntegralInRange<std::uint32_t>(1, slot.record->infoSize - 1));
      }
      break;
    case 1:  // into the guard bytes before it
      if (slot.record != nullptr) {
        pointer = reinterpret_cast<StatusInfo*>(
            bytes - input.ConsumeIntegralInRange<std::size_t>(1, kGuardBytes));
      }
      break;
    default:  // a byte copy of its header on the stack
      if (slot.record != nullptr) std::memcpy(&copy, slot.record, sizeof copy);
      break;
  }
  StatusInfo* clone = nullptr;
  FUZZ_CHECK(input.ConsumeBool() ? DeleteStatusInfo(pointer) == ERR_BAD_PARAM
                                 : CloneStatusInfo(&clone, pointer) == ERR_BAD_PARAM);
  FUZZ_CHECK(clone == nullptr);
}

// Writes into a guard of the slot's record, then hands it in: refused, and
// released all the same.
void WriteOutside(FuzzedDataProvider& input, Slot& slot) {
  auto* const bytes = reinterpret_cast<std::uint8_t*>(slot.record);
  const auto at = input.ConsumeIntegralInRange<std::size_t>(0, kGuardBytes - 1);
  const auto value = static_cast<std::uint8_t>(input.ConsumeIntegralInRange(0, 0xFC));
  if (input.ConsumeBool()) {
    bytes[slot.record->infoSize + at] = value;
  } else {
    bytes[-1 - static_cast<std::ptrdiff_t>(at)] = value;
  }
  StatusInfo* clone = nullptr;
  FUZZ_CHECK(CloneStatusInfo(&clone, slot.record) == ERR_BAD_PARAM);
  Release(slot, ERR_BAD_PARAM);
}

// Changes a field of the slot's header, then hands it in: refused, and
// released all the same.
void ChangeHeader(FuzzedDataProvider& input, Slot& slot) {
  switch (input.ConsumeIntegralInRange(0, 2)) {
    case 0:
      slot.record->infoSize += input.ConsumeIntegralInRange<std::uint32_t>(1, 64);
      break;
    case 1:
      slot.record->countA += input.ConsumeIntegralInRange<std::uint32_t>(1, 4);
      break;
    default:
      slot.record->itemsB = slot.record->itemsB + input.ConsumeIntegralInRange(1, 4);
      break;
  }
  StatusInfo* clone = nullptr;
  FUZZ_CHECK(CloneStatusInfo(&clone, slot.record) == ERR_BAD_PARAM);
  Release(slot, ERR_BAD_PARAM);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  std::array<Slot, kSlots> slots{};
  while (input.remaining_bytes() > 0) {
    Slot& slot = slots[input.ConsumeIntegralInRange<std::size_t>(0, kSlots - 1)];
    Slot& other = slots[input.ConsumeIntegralInRange<std::size_t>(0, kSlots - 1)];
    switch (input.ConsumeIntegralInRange(0, 7)) {
      case 0:
        if (slot.record == nullptr) slot.record = Create(input);
        break;
      case 1:
        if (slot.record != nullptr) Release(slot, RESULT_OK);
        break;
      case 2:  // released twice, or used after its release
        if (slot.released != nullptr) {
          StatusInfo* clone = nullptr;
          FUZZ_CHECK(input.ConsumeBool() ? DeleteStatusInfo(slot.released) == ERR_BAD_PARAM
                                         : CloneStatusInfo(&clone, slot.released) == ERR_BAD_PARAM);
          FUZZ_CHECK(clone == nullptr);
        }
        break;
      case 3:
        HandBackAForeignPointer(input, slot);
        break;
      case 4:
        if (slot.record != nullptr) WriteOutside(input, slot);
        break;
      case 5:
        if (slot.record != nullptr) ChangeHeader(input, slot);
        break;
      case 6:  // a clone, released at once
        if (slot.record != nullptr) {
          StatusInfo* clone = nullptr;
          FUZZ_CHECK(CloneStatusInfo(&clone, slot.record) == RESULT_OK);
          CheckRecord(clone);
          FUZZ_CHECK(DeleteStatusInfo(clone) == RESULT_OK);
        }
        break;
      default: {  // between any two pointers of the slots, released ones included
        const StatusInfo* source = slot.record != nullptr ? slot.record : slot.released;
        StatusInfo* destination = other.record != nullptr ? other.record : other.released;
        if (source != nullptr && destination != nullptr) {
          FUZZ_CHECK(IsResultCode(CopyConsumeData(source, destination)));
        }
        break;
      }
    }
  }
  for (Slot& slot : slots) {
    if (slot.record != nullptr) Release(slot, RESULT_OK);
  }
  SetBaseInfo(0, 0, 0);
  return 0;
}
