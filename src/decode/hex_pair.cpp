#include "decode/hex_pair.h"

namespace prnstat {

bool DecodeHexRun(std::span<const std::uint8_t> text, std::span<std::uint8_t> out) noexcept {
  for (std::size_t i = 0; i < out.size(); ++i) {
    if (!DecodeHexPair(text.subspan(2 * i).first<2>(), out[i])) {
      return false;
    }
  }
  return true;
}

}  // namespace prnstat
