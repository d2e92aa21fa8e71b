// The two forms of a status reply, and the fixed parts of each: the one place
// statusdump writes them down (reading input tells the forms apart by them;
// locating a failure builds a reply the module accepts from them).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "prnstat.h"

namespace statusdump {

enum class Form { kZkr, kPacket };

constexpr const char* FormName(Form form) {
  return form == Form::kZkr ? "zkr" : "packet";
}

// The ZKR status reply's fixed prefix; the module compares it without regard
// to the case of its letters.
inline constexpr std::string_view kZkrPrefix = PRNSTAT_ZKR_PREFIX;
// The prefix's first characters, naming the job language: what marks a reply
// as ZKR text.
inline constexpr std::string_view kZkrMark = kZkrPrefix.substr(0, 4);
// The first hex pair after the prefix: the kind of reply, a status reply.
inline constexpr std::string_view kZkrStatusKind = "51";

// The binary packet's signature: bytes that must hold these values (byte 3
// any value from 0xF7 up; 0xFF is one). Byte 0 marks a reply as a packet.
struct SignatureByte {
  std::size_t offset;
  std::uint8_t value;
};
inline constexpr std::array<SignatureByte, 3> kPacketSignature = {{
    {0, 0xFF},
    {3, 0xFF},
    {16, 0xC2},
}};

}  // namespace statusdump
