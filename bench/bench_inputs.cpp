#include "bench_inputs.h"

namespace bench {

using prnstat::test::PacketImage;
using prnstat::test::ZkrImage;

// Every field in use: 20 + 62 digit pairs in lower case and a name.
std::vector<std::uint8_t> ZkrReply() {
  ZkrImage image;
  for (std::size_t i = 0; i < image.bytes.size(); ++i) {
    image.Byte(i, static_cast<std::uint8_t>(i * 37 + 11));
  }
  image.Kind(0x51).StatusCode(2017).Name("Benchmark Printer");
  return image.Encode(prnstat::test::zkr_text::kPrefix, ZkrImage::Digits::kLower);
}

std::vector<std::uint8_t> Packet() {
  PacketImage packet;
  for (std::size_t i = 0; i < packet.bytes.size(); ++i) {
    if (!PacketImage::IsSignatureByte(i)) packet.Byte(i, static_cast<std::uint8_t>(i * 13 + 5));
  }
  return packet.StatusCode(2017).Encode();
}

}  // namespace bench
