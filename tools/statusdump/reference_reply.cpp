#include "reference_reply.h"

#include <span>
#include <string>

namespace statusdump {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The shortest prefix of `reply` the module does not refuse for its length.
std::size_t NeededLength(const Bytes& reply, Form form) {
  for (std::size_t length = 0; length < reply.size(); ++length) {
    if (MakeRecord(std::span(reply).first(length), form).result != ERR_BAD_SIZE) return length;
  }
  return reply.size();
}

// Filler long enough for either form; ReferenceReply cuts it to length.
constexpr std::size_t kFillerLength = 512;

Bytes UncutReference(Form form) {
  if (form == Form::kZkr) {
    const std::string start = std::string(kZkrPrefix) + std::string(kZkrStatusKind);
    Bytes reply(start.begin(), start.end());
    while (reply.size() < kFillerLength) {
      reply.push_back('0');
      reply.push_back('1');
    }
    return reply;
  }
  Bytes reply(kFillerLength, 0x01);
  for (const SignatureByte& signature : kPacketSignature) reply[signature.offset] = signature.value;
  return reply;
}

}  // namespace

Bytes ReferenceReply(Form form) {
  Bytes reply = UncutReference(form);
  reply.resize(NeededLength(reply, form));
  return reply;
}

}  // namespace statusdump
