// A record from one reply: a new block for the current item counts, filled by
// the decoder of the reply's form, then classified. The one place where the
// record, the decoders and the classification meet.
#pragma once

#include <cstdint>

#include "prnstat.h"
#include "record/refusal.h"

namespace prnstat {

// Builds a record from one reply: `form` non-zero for a ZKR text reply, 0 for
// a binary status packet. Sets *out to null first; on success *out owns the
// new record, on failure no block is left behind. The refusal says what
// failed (a null argument or a failed memory request by its result alone).
template <RecordOutcome Outcome = std::int32_t>
Outcome CreateRecord(StatusInfo** out, const void* reply, std::uint32_t replyLength,
                     std::uint32_t form) noexcept;

}  // namespace prnstat
