/*
 * Gives the two reply images their default state and turns a ZKR image into reply text. Both
 * constructors start from the zeroed array in ByteImage and set their defaults through the same
 * chained setters the callers use. Encode writes the prefix, then hex digits, the plain name and
 * hex digits again.
 */
#include "support/reply_builders.h"

namespace prnstat::test {
namespace {

void AppendHex(Bytes& out, std::span<const std::uint8_t> run, ZkrImage::Digits digits) {
  const char* symbols =
      digits == ZkrImage::Digits::kLower ? "0123456789abcdef" : "0123456789ABCDEF";
  for (const std::uint8_t value : run) {
    // High digit first: 0x51 becomes '5', '1'.
    out.push_back(static_cast<std::uint8_t>(symbols[value >> 4]));
    out.push_back(static_cast<std::uint8_t>(symbols[value & 15]));
  }
}

}  // namespace

ZkrImage::ZkrImage() {
  Kind(zkr_field::kStatusKind).StatusCode(1000).Name("");
}

Bytes ZkrImage::Encode(std::string_view prefix, Digits digits) const {
  const std::span<const std::uint8_t> block(bytes);
  Bytes out(prefix.begin(), prefix.end());
  AppendHex(out, block.subspan(0, zkr_field::kName), digits);
  const auto name = block.subspan(zkr_field::kName, kNameLength);
  out.insert(out.end(), name.begin(), name.end());
  AppendHex(out, block.subspan(zkr_field::kSecondRun), digits);
  return out;
}

PacketImage::PacketImage() {
  Byte(packet_field::kSignature0, 0xFF);
  Byte(packet_field::kSignature3, 0xF7);
  Byte(packet_field::kSignature16, 0xC2);
  StatusCode(1000).Name("");
}

}  // namespace prnstat::test
