// The inputs every measurement uses: one full ZKR reply and one binary packet,
// both decoding with the counts below.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "prnstat.h"
#include "record/block_layout.h"
#include "support/reply_builders.h"

namespace bench {

inline constexpr prnstat::ItemCounts kCounts{4, 1, 6};
inline constexpr std::size_t kRecordSize = prnstat::PlaceAreas(kCounts)->size;

// Sets the module's counts to kCounts.
inline void UseCounts() {
  SetBaseInfo(kCounts.countA, kCounts.countB, kCounts.countC);
}

std::vector<std::uint8_t> ZkrReply();
std::vector<std::uint8_t> Packet();

}  // namespace bench
