// Byte copies between fixed-extent runs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

namespace prnstat {

// Copies all N bytes.
template <typename To, typename From, std::size_t N>
requires(sizeof(To) == 1 &&
         sizeof(From) == 1) inline void CopyFixed(std::span<To, N> destination,
                                                  std::span<const From, N> source) noexcept {
  std::memcpy(destination.data(), source.data(), N);
}

}  // namespace prnstat
