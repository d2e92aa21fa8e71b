// Reading one captured reply: raw bytes or hex text, and its form.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "reply_form.h"

namespace statusdump {

// The bytes of `path` ("-" for standard input); empty when it cannot be read.
std::optional<std::vector<std::uint8_t>> ReadInput(const std::string& path);

// Raw bytes from hex text, white space ignored. On an invalid character or an
// odd digit count, empty with `error` set.
std::optional<std::vector<std::uint8_t>> ParseHexText(const std::vector<std::uint8_t>& text,
                                                      std::string& error);

// kZkrMark in any case means the ZKR reply; the first signature byte the
// binary packet.
std::optional<Form> DetectForm(const std::vector<std::uint8_t>& reply);

}  // namespace statusdump
