// The inputs every measurement uses: one full ZKR reply and one binary packet,
// both decoding with counts 4, 1, 6.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace bench {

inline constexpr std::size_t kRecordSize = 353;  // a record with counts 4, 1, 6
inline constexpr std::size_t kCopied = 245;      // a ZKR reply's worth of bytes

std::vector<std::uint8_t> ZkrReply();
std::vector<std::uint8_t> Packet();

}  // namespace bench
