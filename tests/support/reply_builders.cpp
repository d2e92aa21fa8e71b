#include "support/reply_builders.h"

#include <algorithm>
#include <cstdio>

namespace prnstat::test {
namespace {

void PutName(std::uint8_t* destination, std::string_view text) {
  std::fill_n(destination, 64, static_cast<std::uint8_t>(' '));
  std::copy_n(text.begin(), std::min<std::size_t>(text.size(), 64), destination);
}

void AppendHex(Bytes& out, std::uint8_t value, bool lowerCase) {
  const char* digits = lowerCase ? "0123456789abcdef" : "0123456789ABCDEF";
  out.push_back(static_cast<std::uint8_t>(digits[value >> 4]));
  out.push_back(static_cast<std::uint8_t>(digits[value & 15]));
}

}  // namespace

ZkrImage::ZkrImage() {
  block[0] = 0x51;
  Be16(2, 1000);
  Name("");
}

ZkrImage& ZkrImage::Byte(std::size_t offset, std::uint8_t value) {
  block.at(offset) = value;
  return *this;
}

ZkrImage& ZkrImage::Be16(std::size_t offset, std::uint16_t value) {
  block.at(offset) = static_cast<std::uint8_t>(value >> 8);
  block.at(offset + 1) = static_cast<std::uint8_t>(value);
  return *this;
}

ZkrImage& ZkrImage::Be32(std::size_t offset, std::uint32_t value) {
  Be16(offset, static_cast<std::uint16_t>(value >> 16));
  return Be16(offset + 2, static_cast<std::uint16_t>(value));
}

ZkrImage& ZkrImage::Name(std::string_view text) {
  PutName(&block[20], text);
  return *this;
}

Bytes ZkrImage::Encode(std::string_view prefix, bool lowerCase) const {
  Bytes out(prefix.begin(), prefix.end());
  for (std::size_t i = 0; i < 20; ++i) AppendHex(out, block[i], lowerCase);
  out.insert(out.end(), block.begin() + 20, block.begin() + 84);
  for (std::size_t i = 84; i < 146; ++i) AppendHex(out, block[i], lowerCase);
  return out;
}

PacketImage::PacketImage() {
  bytes[0] = 0xFF;
  bytes[3] = 0xF7;
  bytes[16] = 0xC2;
  Le16(18, 1000);
  Name("");
}

PacketImage& PacketImage::Byte(std::size_t offset, std::uint8_t value) {
  bytes.at(offset) = value;
  return *this;
}

PacketImage& PacketImage::Le16(std::size_t offset, std::uint16_t value) {
  bytes.at(offset) = static_cast<std::uint8_t>(value);
  bytes.at(offset + 1) = static_cast<std::uint8_t>(value >> 8);
  return *this;
}

PacketImage& PacketImage::Be16(std::size_t offset, std::uint16_t value) {
  bytes.at(offset) = static_cast<std::uint8_t>(value >> 8);
  bytes.at(offset + 1) = static_cast<std::uint8_t>(value);
  return *this;
}

PacketImage& PacketImage::Be32(std::size_t offset, std::uint32_t value) {
  Be16(offset, static_cast<std::uint16_t>(value >> 16));
  return Be16(offset + 2, static_cast<std::uint16_t>(value));
}

PacketImage& PacketImage::Name(std::string_view text) {
  PutName(&bytes[45], text);
  return *this;
}

}  // namespace prnstat::test
