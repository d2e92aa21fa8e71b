// In-line byte copies: exactly the bytes asked for, nothing beside them.
#include "record/byte_copy.h"

#include <array>
#include <cstddef>
#include <cstdint>

#include <gtest/gtest.h>

namespace prnstat {
namespace {

constexpr std::size_t kRun = 64;

std::array<std::uint8_t, kRun> DistinctBytes() {
  std::array<std::uint8_t, kRun> bytes{};
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i + 1);
  return bytes;
}

// Every length, so that each way of the copy (words from both ends, two
// halves, single bytes, nothing) and every overlap is met, into a
// destination one byte longer than the run, as the name text's is.
TEST(CopyPrefixTest, CopiesExactlyTheFirstLengthBytesForEveryLength) {
  const std::array<std::uint8_t, kRun> source = DistinctBytes();
  for (std::size_t length = 0; length <= kRun; ++length) {
    std::array<char, kRun + 1> destination;
    destination.fill('#');
    CopyPrefix(std::span<char, kRun + 1>(destination), std::span<const std::uint8_t, kRun>(source),
               length);
    for (std::size_t i = 0; i < destination.size(); ++i) {
      const char expected = i < length ? static_cast<char>(source[i]) : '#';
      ASSERT_EQ(destination[i], expected) << "length " << length << ", byte " << i;
    }
  }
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
