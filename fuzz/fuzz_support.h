// Shared by the fuzz targets: checks every record and result the module hands
// out, and turns fuzzer bytes into item counts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include <FuzzedDataProvider.h>

#include "prnstat.h"
#include "record/block_layout.h"
#include "record/record_check.h"

namespace prnstat::fuzz {

[[noreturn]] inline void Fail(const char* what, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: check failed: %s\n", file, line, what);
  std::abort();
}

#define FUZZ_CHECK(condition) \
  ((condition) ? static_cast<void>(0) : ::prnstat::fuzz::Fail(#condition, __FILE__, __LINE__))

// An item count: mostly small, sometimes so large that no block of that many
// items can be sized in 32 bits (refused before any allocation).
inline std::uint32_t ConsumeCount(FuzzedDataProvider& input) {
  static constexpr std::uint32_t kLarge[] = {0x40000000, 0x80000000, 0xC0000000, 0xFFFFFFFF};
  const auto selector = input.ConsumeIntegral<std::uint8_t>();
  return selector >= 0xFC ? kLarge[selector - 0xFC] : selector;
}

inline bool IsResultCode(std::int32_t result) {
#define PRNSTAT_FUZZ_KNOWN_CODE(code, meaning) \
  case code:                                   \
    return true;
  switch (result) {
    PRNSTAT_RESULT_CODES(PRNSTAT_FUZZ_KNOWN_CODE)
    default:
      return false;
  }
#undef PRNSTAT_FUZZ_KNOWN_CODE
}

inline bool AllZero(const void* bytes, std::size_t size) {
  const auto* p = static_cast<const std::uint8_t*>(bytes);
  for (std::size_t i = 0; i < size; ++i) {
    if (p[i] != 0) return false;
  }
  return true;
}

// The invariants of every record the module hands out. Its size and area
// pointers are what the module's own layout code gives for its counts.
inline void CheckRecord(const StatusInfo* record) {
  FUZZ_CHECK(record != nullptr);
  if (const HeaderMismatch mismatch = FindHeaderMismatch(*record, CountsOf(*record))) {
    std::fprintf(stderr, "%s:%d: check failed: header field %s is %u, not %u (0x%08X, 0x%08X)\n",
                 __FILE__, __LINE__, NameOf(mismatch.field), mismatch.found, mismatch.expected,
                 mismatch.found, mismatch.expected);
    std::abort();
  }
  const auto base = reinterpret_cast<std::uintptr_t>(record);
  const AreaOffsets areas = *PlaceAreas(CountsOf(*record));
  FUZZ_CHECK(record->infoVersion == 1);
  FUZZ_CHECK(std::memchr(reinterpret_cast<const char*>(base + areas.name), 0, kNameTextSize) !=
             nullptr);
  FUZZ_CHECK(AllZero(record->reserved34, sizeof record->reserved34));
  FUZZ_CHECK(AllZero(record->reserved44, sizeof record->reserved44));
  FUZZ_CHECK(AllZero(record->reserved76, sizeof record->reserved76));
  const auto* statusDetail = reinterpret_cast<const StatusDetail*>(base + areas.detail);
  FUZZ_CHECK(AllZero(statusDetail->reserved, sizeof statusDetail->reserved));
  const auto* values = reinterpret_cast<const ValueItem*>(base + areas.itemsC);
  for (std::uint32_t i = 0; i < record->countC; ++i) FUZZ_CHECK(values[i].reserved == 0);
  FUZZ_CHECK((record->errorConditionMask & ~record->conditionMask) == 0);
  FUZZ_CHECK(record->statusCode != 0);
}

// Creates a record from `reply` copied into a buffer of exactly its size,
// checks the outcome and the caller's bytes, and returns the record.
inline StatusInfo* CreateChecked(const std::uint8_t* reply, std::size_t size, std::uint32_t form) {
  const auto exact = std::make_unique<std::uint8_t[]>(size);
  if (size != 0) std::memcpy(exact.get(), reply, size);
  StatusInfo* record = reinterpret_cast<StatusInfo*>(0x1);
  const std::int32_t result =
      CreateStatusInfo(&record, exact.get(), static_cast<std::uint32_t>(size), 0, form);
  FUZZ_CHECK(IsResultCode(result));
  FUZZ_CHECK(size == 0 || std::memcmp(exact.get(), reply, size) == 0);
  if (result != RESULT_OK) {
    FUZZ_CHECK(record == nullptr);
    return nullptr;
  }
  CheckRecord(record);
  return record;
}

// One reply target: the reply bytes of `form`, then three count selectors.
// The provider takes numbers from the input's end: countA is the last byte.
inline int FuzzOneReply(const std::uint8_t* data, std::size_t size, std::uint32_t form) {
  FuzzedDataProvider input(data, size);
  const std::uint32_t countA = ConsumeCount(input);
  const std::uint32_t countB = ConsumeCount(input);
  const std::uint32_t countC = ConsumeCount(input);
  SetBaseInfo(countA, countB, countC);
  const std::vector<std::uint8_t> reply = input.ConsumeRemainingBytes<std::uint8_t>();
  StatusInfo* record = CreateChecked(reply.data(), reply.size(), form);
  if (record != nullptr) {
    FUZZ_CHECK(record->countA == countA && record->countB == countB && record->countC == countC);
    FUZZ_CHECK(DeleteStatusInfo(record) == RESULT_OK);
  }
  return 0;
}

}  // namespace prnstat::fuzz
