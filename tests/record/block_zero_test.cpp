// Zero-filling a block: exactly its bytes, whatever its size and alignment,
// nothing beside them.
#include "record/block_zero.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/cpu_sse2.h"

namespace prnstat {
namespace {

using Zeroer = void (*)(std::byte*, std::uint32_t) noexcept;

struct NamedZeroer {
  std::string name;
  Zeroer zero;
};

std::vector<NamedZeroer> Zeroers() {
  std::vector<NamedZeroer> zeroers{{"ZeroBlock", &ZeroBlock}};
#if defined(PRNSTAT_HAS_SSE2_BLOCK_ZERO)
  if (CpuHasSse2()) zeroers.push_back({"ZeroBlockSse2", &ZeroBlockSse2});
#endif
  return zeroers;
}

constexpr std::byte kMark{0xA5};
constexpr std::size_t kGuard = 144;  // more than a step on either side

// Sizes on each side of a store (16) and of a step (128), of two steps and
// of a step and a store (the last step overlapping the one before), the
// smallest record block and the benchmarks' one; each at several alignments
// of its start.
TEST(BlockZeroTest, ZeroesExactlyTheBlockForEverySizeAndAlignment) {
  constexpr std::array<std::uint32_t, 17> kSizes = {0,   1,   15,  16,  17,  127, 128, 129, 143,
                                                    144, 255, 256, 257, 272, 285, 353, 1000};
  for (const NamedZeroer& zeroer : Zeroers()) {
    for (const std::uint32_t size : kSizes) {
      for (std::size_t offset = 0; offset < 16; offset += 3) {
        std::vector<std::byte> buffer(kGuard + offset + size + kGuard, kMark);
        std::byte* const block = buffer.data() + kGuard + offset;
        zeroer.zero(block, size);
        for (std::size_t i = 0; i < buffer.size(); ++i) {
          const bool inside = i >= kGuard + offset && i < kGuard + offset + size;
          ASSERT_EQ(buffer[i], inside ? std::byte{0} : kMark)
              << zeroer.name << ", size " << size << ", offset " << offset << ", byte "
              << static_cast<std::ptrdiff_t>(i - kGuard - offset);
        }
      }
    }
  }
}

// Every x86 CPU this module meets has SSE2, so the SSE2 zeroing is among
// those tested on every x86 build, the 32-bit ones included.
TEST(BlockZeroTest, ThisCpuRunsTheSse2Zeroing) {
#if defined(PRNSTAT_HAS_SSE2_BLOCK_ZERO)
  EXPECT_EQ(Zeroers().size(), 2u);
#else
  GTEST_SKIP() << "no SSE2 zeroing on this target";
#endif
}

}  // namespace
}  // namespace prnstat
