// Fuzz target: any sequence of calls. Records are made from a valid reply of
// either form with fuzzer bytes written over it, then cloned, copied between,
// checked and released; every table query runs with fuzzer-chosen arguments
// and buffers of fuzzer-chosen sizes. The build checks that every export of
// prnstat.def is called here. The provider takes every number from the
// input's end: the first count is the last byte, the first operation before it.
#include <array>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "support/reply_builders.h"

namespace {

using prnstat::fuzz::CheckRecord;
using prnstat::fuzz::CreateChecked;
using prnstat::fuzz::IsResultCode;
using prnstat::test::PacketImage;
using prnstat::test::ZkrImage;

constexpr std::size_t kSlots = 4;

// A ZKR reply that decodes: kind 0x51, status code 1000, a blank name.
std::vector<std::uint8_t> ZkrTemplate() {
  return ZkrImage().Encode();
}

// A binary packet that decodes: signature bytes, status code 1000, a name of
// NULs. The inputs in corpus/api and regressions/api were found against these
// two templates byte for byte.
std::vector<std::uint8_t> PacketTemplate() {
  return PacketImage().Name(std::string(prnstat::test::kNameLength, '\0')).Encode();
}

// Writes fuzzer bytes at fuzzer-chosen offsets of a template.
void Patch(FuzzedDataProvider& input, std::vector<std::uint8_t>& reply) {
  const int patches = input.ConsumeIntegralInRange(0, 7);
  for (int i = 0; i < patches; ++i) {
    const auto offset = input.ConsumeIntegralInRange<std::size_t>(0, reply.size() - 1);
    reply[offset] = input.ConsumeIntegral<std::uint8_t>();
  }
}

// A buffer of exactly `size` bytes, filled so writes can be told apart.
std::vector<std::uint8_t> Buffer(std::size_t size) {
  return std::vector<std::uint8_t>(size, 0xA5);
}

std::size_t Written(const std::vector<std::uint8_t>& buffer) {
  std::size_t last = 0;
  for (std::size_t i = 0; i < buffer.size(); ++i) {
    if (buffer[i] != 0xA5) last = i + 1;
  }
  return last;
}

// Item counts the templates decode with, each chosen in turn.
void SetCounts(FuzzedDataProvider& input) {
  const auto countA = input.ConsumeIntegralInRange<std::uint32_t>(0, 5);
  const auto countB = input.ConsumeIntegralInRange<std::uint32_t>(0, 2);
  const auto countC = input.ConsumeIntegralInRange<std::uint32_t>(0, 7);
  SetBaseInfo(countA, countB, countC);
}

// A table or type number from one byte, negative from 0x80 on.
std::int32_t SignedByte(FuzzedDataProvider& input) {
  return static_cast<std::int8_t>(input.ConsumeIntegral<std::uint8_t>());
}

// An identifier from four bytes, any value.
std::int32_t Word(FuzzedDataProvider& input) {
  return static_cast<std::int32_t>(input.ConsumeIntegral<std::uint32_t>());
}

void QueryTables(FuzzedDataProvider& input) {
  switch (input.ConsumeIntegralInRange(0, 5)) {
    case 0: {
      const std::int32_t tableId = SignedByte(input);
      const auto size = input.ConsumeIntegralInRange<std::size_t>(0, 199);
      std::vector<DependTableInfo> infos(size / sizeof(DependTableInfo) + 1);
      std::int32_t needed = -7;
      const bool withNeeded = input.ConsumeBool();
      const std::int32_t result = GetDependTableInfo(
          tableId, infos.data(), static_cast<std::int32_t>(size), withNeeded ? &needed : nullptr);
      FUZZ_CHECK(IsResultCode(result) || (result >= 1 && result <= 9));
      if (result > 0) FUZZ_CHECK(static_cast<std::size_t>(result) * 20 <= size);
      if (result == ERR_BUFFER_TOO_SMALL && withNeeded) FUZZ_CHECK(needed == 20 || needed == 180);
      break;
    }
    case 1: {
      std::int32_t value = 0;
      FUZZ_CHECK(IsResultCode(GetIDValue(Word(input), &value)));
      break;
    }
    case 2: {
      auto buffer = Buffer(input.ConsumeIntegralInRange<std::size_t>(0, 7));
      const std::int32_t result = GetIDString(Word(input), reinterpret_cast<char*>(buffer.data()),
                                              static_cast<std::int32_t>(buffer.size()));
      FUZZ_CHECK(IsResultCode(result) || result > 0);
      if (result < 0) FUZZ_CHECK(Written(buffer) == 0);
      break;
    }
    case 3: {
      std::int32_t resourceID = 0;
      FUZZ_CHECK(GetPaperSzResourceID(Word(input), &resourceID) == RESULT_OK);
      FUZZ_CHECK(resourceID >= 1501 && resourceID <= 1536);
      break;
    }
    case 4: {
      auto buffer = Buffer(input.ConsumeIntegralInRange<std::size_t>(0, 7));
      const std::int32_t type = SignedByte(input);
      const std::int32_t result =
          GetOrvVersion(buffer.data(), static_cast<std::int32_t>(buffer.size()), type);
      FUZZ_CHECK(IsResultCode(result));
      FUZZ_CHECK(Written(buffer) <= (result == RESULT_OK ? 5u : 0u));
      break;
    }
    default: {
      const auto procId = input.ConsumeIntegral<std::uint32_t>();
      const auto argument = input.ConsumeIntegral<std::uint32_t>();
      FUZZ_CHECK(ExecDependProc(procId, argument, 0, 0, 0) == ERR_BAD_PARAM);
      break;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  std::array<StatusInfo*, kSlots> records{};
  SetCounts(input);
  for (int step = 0; step < 64 && input.remaining_bytes() > 0; ++step) {
    const auto op = input.ConsumeIntegral<std::uint8_t>();
    StatusInfo*& slot = records[(op >> 4) % kSlots];
    StatusInfo* other = records[(op >> 6) % kSlots];
    switch (op % 8) {
      case 0:
        SetCounts(input);
        break;
      case 1:
      case 2: {
        auto reply = op % 8 == 1 ? ZkrTemplate() : PacketTemplate();
        Patch(input, reply);
        if (slot != nullptr) DeleteStatusInfo(slot);
        slot = CreateChecked(reply.data(), reply.size(),
                             op % 8 == 1 ? PRNSTAT_FORM_ZKR : PRNSTAT_FORM_PACKET);
        break;
      }
      case 3:
        if (other != nullptr && other != slot) {
          StatusInfo* copy = nullptr;
          FUZZ_CHECK(CloneStatusInfo(&copy, other) == RESULT_OK);
          CheckRecord(copy);
          // Everything after the header (whose pointer fields differ) is the same.
          FUZZ_CHECK(
              std::memcmp(reinterpret_cast<const std::uint8_t*>(copy) + prnstat::kHeaderSize,
                          reinterpret_cast<const std::uint8_t*>(other) + prnstat::kHeaderSize,
                          other->infoSize - prnstat::kHeaderSize) == 0);
          if (slot != nullptr) DeleteStatusInfo(slot);
          slot = copy;
        }
        break;
      case 4:
        if (slot != nullptr && other != nullptr) {
          const std::int32_t result = CopyConsumeData(other, slot);
          FUZZ_CHECK(result == RESULT_OK || result == ERR_BAD_SIZE);
          CheckRecord(slot);
        }
        break;
      case 5:
        if (slot != nullptr) {
          FUZZ_CHECK(DeleteStatusInfo(slot) == RESULT_OK);
          slot = nullptr;
        }
        break;
      case 6: {
        // Null arguments are refused, never followed.
        StatusInfo* out = nullptr;
        FUZZ_CHECK(CreateStatusInfo(nullptr, data, 0, 0, op) == ERR_BAD_PARAM);
        FUZZ_CHECK(CreateStatusInfo(&out, nullptr, 245, 0, op) == ERR_BAD_PARAM && out == nullptr);
        FUZZ_CHECK(CloneStatusInfo(&out, nullptr) == ERR_BAD_PARAM);
        FUZZ_CHECK(CopyConsumeData(slot, nullptr) == ERR_BAD_PARAM);
        FUZZ_CHECK(DeleteStatusInfo(nullptr) == ERR_BAD_PARAM);
        break;
      }
      default:
        QueryTables(input);
        break;
    }
  }
  for (StatusInfo* record : records) {
    if (record != nullptr) FUZZ_CHECK(DeleteStatusInfo(record) == RESULT_OK);
  }
  SetBaseInfo(0, 0, 0);
  return 0;
}
