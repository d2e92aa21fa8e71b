// Byte-order helpers for the reply decoders.
//
// Replies carry some fields big-endian. The decoders read them where they lie
// with LoadBigEndian16At and LoadBigEndian32At; the ZKR decoder also turns
// the ones array B's levels run through into host order in place, on its own
// working bytes, with BigEndian16ToHost and BigEndian32ToHost (what
// SwapBytes16 and SwapHalves32 do, a field at a time). Little-endian is host
// order on every target of this module.
#pragma once

#include <algorithm>
#include <array>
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

// Reads the big-endian 16-bit field at `Offset`: what Load16At reads after
// BigEndian16ToHost<Offset>.
template <std::size_t Offset, std::size_t N>
constexpr std::uint16_t LoadBigEndian16At(std::span<const std::uint8_t, N> bytes) noexcept {
  const auto field = bytes.template subspan<Offset, 2>();
  return static_cast<std::uint16_t>((field[0] << 8) | field[1]);
}

// Reads the big-endian 32-bit field at `Offset`: what Load32At reads after
// BigEndian32ToHost<Offset>.
template <std::size_t Offset, std::size_t N>
constexpr std::uint32_t LoadBigEndian32At(std::span<const std::uint8_t, N> bytes) noexcept {
  const auto field = bytes.template subspan<Offset, 4>();
  return (static_cast<std::uint32_t>(field[0]) << 24) |
         (static_cast<std::uint32_t>(field[1]) << 16) |
         (static_cast<std::uint32_t>(field[2]) << 8) | static_cast<std::uint32_t>(field[3]);
}

// Writes `value` into the 16-bit field at `Offset` in host order.
template <std::size_t Offset, std::size_t N>
constexpr void Store16At(std::span<std::uint8_t, N> bytes, std::uint16_t value) noexcept {
  const auto host = std::bit_cast<std::array<std::uint8_t, 2>>(value);
  std::copy(host.begin(), host.end(), bytes.template subspan<Offset, 2>().begin());
}

// Writes `value` into the 32-bit field at `Offset` in host order.
template <std::size_t Offset, std::size_t N>
constexpr void Store32At(std::span<std::uint8_t, N> bytes, std::uint32_t value) noexcept {
  const auto host = std::bit_cast<std::array<std::uint8_t, 4>>(value);
  std::copy(host.begin(), host.end(), bytes.template subspan<Offset, 4>().begin());
}

// Converts the big-endian 16-bit field at `Offset` to host order in place:
// its two bytes exchanged, as SwapBytes16 does, read and written as one
// 16-bit value.
template <std::size_t Offset, std::size_t N>
constexpr void BigEndian16ToHost(std::span<std::uint8_t, N> bytes) noexcept {
  Store16At<Offset>(bytes, LoadBigEndian16At<Offset>(std::span<const std::uint8_t, N>(bytes)));
}

// Converts the big-endian 32-bit field at `Offset` to host order in place:
// the bytes of each half exchanged and then the halves, as SwapBytes16 and
// SwapHalves32 do, read and written as one 32-bit value.
template <std::size_t Offset, std::size_t N>
constexpr void BigEndian32ToHost(std::span<std::uint8_t, N> bytes) noexcept {
  Store32At<Offset>(bytes, LoadBigEndian32At<Offset>(std::span<const std::uint8_t, N>(bytes)));
}

}  // namespace prnstat
