#include "bench_inputs.h"

#include <array>
#include <string>

namespace bench {

// Every field in use: 20 + 62 digit pairs in lower case and a name.
std::vector<std::uint8_t> ZkrReply() {
  std::array<std::uint8_t, 146> block{};
  for (std::size_t i = 0; i < block.size(); ++i) block[i] = static_cast<std::uint8_t>(i * 37 + 11);
  block[0] = 0x51;
  block[2] = 0x07;  // status code 2017
  block[3] = 0xE1;
  std::string text = "@ZKR STATUS CODE=";
  static const char kDigits[] = "0123456789abcdef";
  const auto hex = [&](std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i) {
      text += kDigits[block[i] >> 4];
      text += kDigits[block[i] & 15];
    }
  };
  hex(0, 20);
  text += std::string("Benchmark Printer").append(64 - 17, ' ');
  hex(84, 146);
  return {text.begin(), text.end()};
}

std::vector<std::uint8_t> Packet() {
  std::vector<std::uint8_t> packet(251);
  for (std::size_t i = 0; i < packet.size(); ++i) packet[i] = static_cast<std::uint8_t>(i * 13 + 5);
  packet[0] = 0xFF;
  packet[3] = 0xF7;
  packet[16] = 0xC2;
  packet[18] = 0xE1;  // status code 2017
  packet[19] = 0x07;
  return packet;
}

}  // namespace bench
