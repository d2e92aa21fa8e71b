// Builders of test replies, written from the reply formats independently of
// the decoders: a ZKR block image encoded as text, and a binary packet image.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "prnstat.h"

namespace prnstat::test {

using Bytes = std::vector<std::uint8_t>;

// The 146 bytes a ZKR reply carries, before hex encoding.
struct ZkrImage {
  std::array<std::uint8_t, 146> block{};

  ZkrImage();  // reply kind 0x51, status code 1000, a blank name
  ZkrImage& Byte(std::size_t offset, std::uint8_t value);
  ZkrImage& Be16(std::size_t offset, std::uint16_t value);
  ZkrImage& Be32(std::size_t offset, std::uint32_t value);
  ZkrImage& Name(std::string_view text);  // padded with blanks to 64

  // The 245-byte reply: prefix, 20 pairs, 64 name bytes, 62 pairs.
  Bytes Encode(std::string_view prefix = "@ZKR STATUS CODE=", bool lowerCase = false) const;
};

// The first 251 bytes of a binary status packet.
struct PacketImage {
  std::array<std::uint8_t, 251> bytes{};

  PacketImage();  // valid signature, status code 1000, a blank name
  PacketImage& Byte(std::size_t offset, std::uint8_t value);
  PacketImage& Le16(std::size_t offset, std::uint16_t value);
  PacketImage& Be16(std::size_t offset, std::uint16_t value);
  PacketImage& Be32(std::size_t offset, std::uint32_t value);
  PacketImage& Name(std::string_view text);  // at 45, padded with blanks to 64

  Bytes Encode() const { return Bytes(bytes.begin(), bytes.end()); }
};

}  // namespace prnstat::test
