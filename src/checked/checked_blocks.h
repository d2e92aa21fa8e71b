// The checked build's bookkeeping of record blocks. Only that build compiles
// it: the shipped module keeps no state per record at all.
//
// Why it exists: a host that misuses a record (releases it twice, uses it
// after release, hands in a pointer the module never made, writes before its
// start or past its end, hands one record to two calls at once) corrupts
// memory in a way that shows up much later, somewhere else. To say so at the
// call that does it, this build knows every record it made and keeps until
// release (a registry of live blocks), keeps released blocks allocated and
// filled for a while (a quarantine of the last 1 MiB) so that a second
// release or a late use finds them, puts guard bytes before and after each
// block, and notes which calls are using which record. One lock guards all of
// it; calls made on records are short, and lines are sent only after the lock
// is left.
#pragma once

#include <cstddef>
#include <cstdint>

#include "prnstat.h"

namespace prnstat::checked {

inline constexpr std::uint32_t kGuardSize = 16;      // bytes before and after each block
inline constexpr std::uint8_t kGuardFill = 0xFD;     // what they hold
inline constexpr std::uint8_t kReleasedFill = 0xDD;  // a released block's bytes
// Released blocks are kept, filled, until those kept hold more than this.
inline constexpr std::size_t kQuarantineBytes = std::size_t{1} << 20;
inline constexpr std::uint32_t kAddressesAtUnload = 4;

// The checked build's blocks (checked_allocator.cpp hands them to the module
// as AllocateBlock and ReleaseBlock): a block with its guard bytes,
// registered live; and its release into the quarantine.
std::byte* AllocateTracked(std::uint32_t size) noexcept;
void ReleaseTracked(void* block) noexcept;

// Keeps the counts of a record just made, which its header is checked
// against from then on.
void TakeShape(const StatusInfo& record) noexcept;

// How a call uses a record it is handed: reads it, writes it, or releases it.
// Reads may overlap; a write or a release may overlap nothing.
enum class Use : std::uint8_t { kRead, kWrite, kRelease };

enum class Admission : std::uint8_t {
  kAdmitted,       // a whole live record, now marked in use by the call
  kRefused,        // reported; not marked
  kDamagedRelease  // a release of a record whose guard bytes or header were written:
                   // reported, marked
};

// Checks the record `call` was handed as `argument` and, unless refused,
// marks it in use until Leave (or, for a release, until ReleaseTracked).
// Reports one line for what it finds wrong: null, released, not a record of
// this module, in use by another call, bytes written past its end, or a
// header whose size, counts or area pointers are not those it was made with.
Admission Enter(const char* call, const char* argument, const StatusInfo* record, Use use) noexcept;
void Leave(const StatusInfo* record, Use use) noexcept;

// The number `record` was made with, or 0 when it is no block this module
// made (live or released).
std::uint32_t NumberOf(const void* record) noexcept;

// Records alive now, and the first few of their numbers and addresses
// (newest first).
struct LiveRecords {
  std::uint32_t count;
  std::uint32_t numbers[kAddressesAtUnload];
  const void* first[kAddressesAtUnload];
};
LiveRecords CurrentLiveRecords() noexcept;
// Frees the quarantine's blocks (when the module is unloaded).
void EmptyQuarantine() noexcept;

}  // namespace prnstat::checked
