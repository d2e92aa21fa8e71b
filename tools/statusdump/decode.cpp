#include "decode.h"

namespace statusdump {

void UseCounts(const Counts& counts) {
  SetBaseInfo(counts[0], counts[1], counts[2]);
}

Decoded Decode(std::span<const std::uint8_t> reply, Form form) {
  // An empty reply still has an address: the module reports its length, not
  // a missing buffer.
  static const std::uint8_t kNoBytes = 0;
  StatusInfo* raw = nullptr;
  Decoded decoded;
  decoded.result = CreateStatusInfo(&raw, reply.empty() ? &kNoBytes : reply.data(),
                                    static_cast<std::uint32_t>(reply.size()), 0,
                                    form == Form::kZkr ? PRNSTAT_FORM_ZKR : PRNSTAT_FORM_PACKET);
  decoded.record.reset(raw);
  return decoded;
}

}  // namespace statusdump
