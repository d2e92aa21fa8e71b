// Where a decoder refused a reply, for the checked build's messages. The
// decoders say which check failed and at which reply bytes; the checked
// CreateStatusInfo turns that into one line for the host's debugger. In the
// shipped build PRNSTAT_NOTE_REFUSAL compiles to nothing, arguments and all,
// so the decoders do exactly the work they did without it.
#pragma once

#include <cstdint>

namespace prnstat {

// The check a reply or the counts failed.
enum class RefusalCheck : std::uint8_t {
  kReplyTooShort,       // shorter than `length`, the bytes its form is read to
  kPrefixMismatch,      // byte `offset` is not the ZKR prefix's
  kBadHexDigit,         // a non-hex character in offset..offset+length, run from `base`
  kWrongKind,           // the kind pair at `offset` gives `value`, not `expected`
  kSignatureMismatch,   // byte `offset` is not `expected` (at least it, with `atLeast`)
  kCountsBeyondForm,    // the record's counts exceed what `what` carries
  kMissingDetailState,  // status code `value` needs detail state `expected`, byte `offset`
  kStatusCodeZero,      // the reply's status code is 0
  kBlockTooLarge,       // the counts give a block beyond 32 bits
};

struct RefusalNote {
  RefusalCheck check;
  std::uint32_t offset = 0;
  std::uint32_t length = 0;
  std::uint32_t base = 0;  // first byte of the run a pair is counted in
  std::uint32_t expected = 0;
  std::uint32_t value = 0;
  const char* what = nullptr;  // the run's or the form's name
  bool atLeast = false;
};

#if defined(PRNSTAT_CHECKED)
// Keeps `note` for the CreateStatusInfo call running on this thread.
void NoteRefusal(const RefusalNote& note) noexcept;
#define PRNSTAT_NOTE_REFUSAL(...) ::prnstat::NoteRefusal(::prnstat::RefusalNote{__VA_ARGS__})
#else
#define PRNSTAT_NOTE_REFUSAL(...) static_cast<void>(0)
#endif

}  // namespace prnstat
