#include "module_record.h"

namespace statusdump {

void UseCounts(const Counts& counts) {
  SetBaseInfo(counts[0], counts[1], counts[2]);
}

MadeRecord MakeRecord(std::span<const std::uint8_t> reply, Form form) {
  // An empty reply still has an address: the module reports its length, not
  // a missing buffer.
  static const std::uint8_t kNoBytes = 0;
  StatusInfo* raw = nullptr;
  MadeRecord made;
  made.result = CreateStatusInfo(&raw, reply.empty() ? &kNoBytes : reply.data(),
                                 static_cast<std::uint32_t>(reply.size()), 0,
                                 form == Form::kZkr ? PRNSTAT_FORM_ZKR : PRNSTAT_FORM_PACKET);
  made.record.reset(raw);
  return made;
}

}  // namespace statusdump
