// Fixed-extent byte copies: exactly the bytes asked for.
#include "record/byte_copy.h"

#include <array>
#include <cstddef>
#include <cstdint>

#include <gtest/gtest.h>

namespace prnstat {
namespace {

// Sends a run of 64 distinct bytes through CopyFixed into a zeroed array and compares both arrays
// whole.
constexpr std::size_t kRun = 64;

std::array<std::uint8_t, kRun> DistinctBytes() {
  std::array<std::uint8_t, kRun> bytes{};
  // Values run from 1 to 64, none equal to the destination's initial 0, so a skipped or misplaced
  // byte shows.
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i + 1);
  return bytes;
}

TEST(CopyFixedTest, CopiesEveryByte) {
  const std::array<std::uint8_t, kRun> source = DistinctBytes();
  std::array<std::uint8_t, kRun> destination{};
  CopyFixed(std::span<std::uint8_t, kRun>(destination),
            std::span<const std::uint8_t, kRun>(source));
  EXPECT_EQ(destination, source);
}

}  // namespace
}  // namespace prnstat
