/*
 * Loads a captured reply, converts it from hex text where needed, and tells its form by its
 * opening bytes. ReadInput's buffer can go to ParseHexText as text or straight to DetectForm,
 * which expects raw reply bytes. The functions share no state and report failure through an empty
 * optional.
 */
#include "reply_input.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iostream>
#include <iterator>
#include <span>

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#endif

#include "byte_text.h"

namespace statusdump {

std::optional<std::vector<std::uint8_t>> ReadInput(const std::string& path) {
  if (path == "-") {
#if defined(_WIN32)
    // Reply bytes as they are: no CR-LF translation, no end at a 0x1A byte.
    _setmode(_fileno(stdin), _O_BINARY);
#endif
    std::cin >> std::noskipws;
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(std::cin),
                                     std::istreambuf_iterator<char>());
  }
  std::ifstream stream(path, std::ios::binary);
  if (!stream) return std::nullopt;
  // An empty file still gives a value, a vector of size zero.
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(stream),
                                   std::istreambuf_iterator<char>());
}

std::optional<std::vector<std::uint8_t>> ParseHexText(const std::vector<std::uint8_t>& text,
                                                      std::string& error) {
  // Digits are gathered before pairing, so white space may split a pair: "4 1" gives 0x41.
  std::vector<std::uint8_t> digits;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const int c = text[i];
    if (std::isspace(c)) continue;
    if (!IsHexDigit(text[i])) {
      // The byte is shown in decimal and the offset counts white space: "4 G" reports byte 71 at
      // offset 2.
      error = "invalid hex text: byte " + std::to_string(c) + " at offset " + std::to_string(i);
      return std::nullopt;
    }
    digits.push_back(text[i]);
  }
  // An even count keeps each two-digit subspan below in range; text without digits passes and
  // gives zero bytes.
  if (digits.size() % 2 != 0) {
    error = "invalid hex text: odd number of digits";
    return std::nullopt;
  }
  std::vector<std::uint8_t> bytes;
  for (std::size_t i = 0; i < digits.size(); i += 2) {
    bytes.push_back(PairValue(std::span(digits).subspan(i, 2)));
  }
  return bytes;
}

std::optional<Form> DetectForm(const std::vector<std::uint8_t>& reply) {
  const auto sameLetter = [](char mark, std::uint8_t byte) {
    return std::tolower(byte) == std::tolower(static_cast<unsigned char>(mark));
  };
  // The size test comes first because std::equal takes no end for the reply.
  if (reply.size() >= kZkrMark.size() &&
      std::equal(kZkrMark.begin(), kZkrMark.end(), reply.begin(), sameLetter)) {
    return Form::kZkr;
  }
  const SignatureByte& first = kPacketSignature.front();
  if (reply.size() > first.offset && reply[first.offset] == first.value) return Form::kPacket;
  return std::nullopt;
}

}  // namespace statusdump
