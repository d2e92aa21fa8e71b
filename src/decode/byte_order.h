// Byte-order helpers for the reply decoders.
//
// Replies carry some fields big-endian. The decoders turn them into host
// order in place, on their own working bytes, with SwapBytes16 and
// SwapHalves32; afterwards every field reads little-endian, which is host
// order on every target of this module.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>

namespace prnstat {

static_assert(std::endian::native == std::endian::little,
              "records and converted reply fields are read in little-endian host order");

// Exchanges the two bytes of a 16-bit field.
constexpr void SwapBytes16(std::span<std::uint8_t, 2> field) noexcept {
  std::swap(field[0], field[1]);
}

// Exchanges the two 16-bit halves of a 32-bit field; the byte order inside
// each half stays as it is.
constexpr void SwapHalves32(std::span<std::uint8_t, 4> field) noexcept {
  std::swap(field[0], field[2]);
  std::swap(field[1], field[3]);
}

// Converts the big-endian 16-bit field at `Offset` to host order in place.
template <std::size_t Offset, std::size_t N>
constexpr void BigEndian16ToHost(std::span<std::uint8_t, N> bytes) noexcept {
  SwapBytes16(bytes.template subspan<Offset, 2>());
}

// Converts the big-endian 32-bit field at `Offset` to host order in place:
// the bytes of each half are exchanged, then the halves.
template <std::size_t Offset, std::size_t N>
constexpr void BigEndian32ToHost(std::span<std::uint8_t, N> bytes) noexcept {
  SwapBytes16(bytes.template subspan<Offset, 2>());
  SwapBytes16(bytes.template subspan<Offset + 2, 2>());
  SwapHalves32(bytes.template subspan<Offset, 4>());
}

// Reads the little-endian 16-bit field at `Offset`.
template <std::size_t Offset, std::size_t N>
constexpr std::uint16_t Load16At(std::span<const std::uint8_t, N> bytes) noexcept {
  const auto field = bytes.template subspan<Offset, 2>();
  return static_cast<std::uint16_t>(field[0] | (field[1] << 8));
}

// Reads the little-endian 32-bit field at `Offset`.
template <std::size_t Offset, std::size_t N>
constexpr std::uint32_t Load32At(std::span<const std::uint8_t, N> bytes) noexcept {
  const auto field = bytes.template subspan<Offset, 4>();
  return static_cast<std::uint32_t>(field[0]) | (static_cast<std::uint32_t>(field[1]) << 8) |
         (static_cast<std::uint32_t>(field[2]) << 16) |
         (static_cast<std::uint32_t>(field[3]) << 24);
}

}  // namespace prnstat
