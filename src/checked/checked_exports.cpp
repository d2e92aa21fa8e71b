// The record exports of the checked DLL, in place of the shipped ones: each
// checks what the host hands it, reports misuse in one line for the host's
// debugger, and then does what the shipped export does, through the same
// functions of the module.
#include "checked/checked_exports.h"

#include <atomic>
#include <span>
#include <string_view>

#include "checked/checked_blocks.h"
#include "checked/checked_line.h"
#include "compose/create_record.h"
#include "decode/status_packet.h"
#include "decode/zkr_reply.h"
#include "platform/stack_protect.h"
#include "record/record_life_cycle.h"
#include "record/refusal.h"

namespace prnstat::checked {
namespace {

// Keeps watch on five exports by wrapping the module's own functions in checks. Calls on an
// existing record pass through Enter before its contents are touched, and through Leave
// afterwards, except for a release, whose mark ends with the block. New records go to TakeShape,
// so that later Enter calls have a header to compare with. Creation and SetBaseInfo are kept apart
// by a shared counter instead. Findings are built in a Line on the stack and sent before the call
// returns, and the extern "C" functions at the end only forward to these routines.
constexpr const char* kCreate = "CreateStatusInfo";
constexpr const char* kClone = "CloneStatusInfo";
constexpr const char* kDelete = "DeleteStatusInfo";
constexpr const char* kSetBaseInfo = "SetBaseInfo";
constexpr const char* kCopy = "CopyConsumeData";

// CreateStatusInfo calls running now: SetBaseInfo during one is refused.
std::atomic<std::uint32_t> createsRunning{0};

// The table macro expands to one case per result code, so a code added there gets its name here
// without an edit. Two codes with the same value would stop this compiling, as duplicate cases.
std::string_view ResultName(std::int32_t result) noexcept {
  switch (result) {
#define PRNSTAT_RESULT_NAME(code, meaning) \
  case code:                               \
    return #code;
    PRNSTAT_RESULT_CODES(PRNSTAT_RESULT_NAME)
#undef PRNSTAT_RESULT_NAME
    default:
      return "an unknown result";
  }
}

std::string_view ResultMeaning(std::int32_t result) noexcept {
  switch (result) {
#define PRNSTAT_RESULT_MEANING(code, meaning) \
  case code:                                  \
    return meaning;
    PRNSTAT_RESULT_CODES(PRNSTAT_RESULT_MEANING)
#undef PRNSTAT_RESULT_MEANING
    default:
      return "";
  }
}

// Returns the line so that the caller can go on chaining. In a call such as Counts(line.Text("a
// "), c) the argument is evaluated first, so "a " comes out before the bracket.
Line& Counts(Line& line, const ItemCounts& counts) noexcept {
  return line.Text("(")
      .Number(counts.countA)
      .Text(", ")
      .Number(counts.countB)
      .Text(", ")
      .Number(counts.countC)
      .Text(")");
}

// The reply form that `form` asks for, as the lines name it.
std::string_view FormName(std::uint32_t form) noexcept {
  // Any form other than 0 counts as a ZKR reply, not just 1.
  return form != 0 ? "a ZKR reply" : "a status packet";
}

// Why the decoders refused `reply`, from their refusal.
void DescribeRefusal(Line& line, const Refusal& note, std::span<const std::uint8_t> reply,
                     std::uint32_t form) noexcept {
  // Read afresh for the message. CheckedCreate still holds createsRunning above zero here, so a
  // SetBaseInfo that starts meanwhile is refused and leaves these counts alone.
  const ItemCounts counts = CurrentBaseInfo();
  switch (note.check) {
    case RefusalCheck::kReplyTooShort:
      line.Text("replyLength is ")
          .Number(reply.size())
          .Text(", ")
          .Text(FormName(form))
          .Text(" is read to byte ")
          .Number(note.length);
      return;
    case RefusalCheck::kPrefixMismatch:
      line.Text("byte ")
          .Number(note.offset)
          .Text(" is ")
          .Byte(reply[note.offset])
          .Text(", not ")
          .Byte(static_cast<std::uint8_t>(kZkrPrefix[note.offset]))
          .Text(" of the ZKR prefix \"" PRNSTAT_ZKR_PREFIX "\" (form ")
          .Number(form)
          .Text(" asks for a ZKR reply)");
      return;
    case RefusalCheck::kBadHexDigit: {
      // The refusal gives the run, not the digit, so the digit's position is searched for in the
      // reply. Pairs are numbered from 0 at note.base: with base 8 and a bad digit at byte 13, (13
      // - 8) / 2 gives pair 2, the third one.
      const std::uint32_t at = FirstNonHexDigit(note, reply);
      line.Text("byte ")
          .Number(at)
          .Text(" is ")
          .Byte(reply[at])
          .Text(", not a hexadecimal digit (pair ")
          .Number((at - note.base) / 2)
          .Text(note.run == 1 ? " of the first run)" : " of the second run)");
      return;
    }
    case RefusalCheck::kWrongKind:
      line.Text("bytes ")
          .Number(note.offset)
          .Text(" and ")
          .Number(note.offset + 1)
          .Text(" give the reply's kind ")
          .Hex(note.value)
          .Text(", not ")
          .Hex(note.expected)
          .Text(", a status reply's");
      return;
    // note.atLeast tells a lower bound from an exact value: the same byte is reported as "below"
    // the expected value in the first case and as "not" it in the second.
    case RefusalCheck::kSignatureMismatch:
      line.Text("byte ")
          .Number(note.offset)
          .Text(" is ")
          .Hex(reply[note.offset])
          .Text(note.atLeast ? ", below " : ", not ")
          .Hex(note.expected)
          .Text(" of the packet's signature (form ")
          .Number(form)
          .Text(" asks for a status packet)");
      return;
    case RefusalCheck::kCountsBeyondForm:
      Counts(line.Text("the SetBaseInfo counts "), counts).Text(" exceed what ");
      Counts(line.Text(FormName(form)).Text(" carries "),
             {note.limits[0], note.limits[1], note.limits[2]});
      return;
    case RefusalCheck::kMissingDetailState:
      line.Text("status code ")
          .Number(note.value)
          .Text(" needs detail state ")
          .Number(note.expected)
          .Text(" (byte ")
          .Number(note.offset)
          .Text("), the packet has ")
          .Number(reply[note.offset]);
      return;
    case RefusalCheck::kStatusCodeZero:
      line.Text("the reply's status code is 0, which no status has");
      return;
    case RefusalCheck::kBlockTooLarge:
      Counts(line.Text("the SetBaseInfo counts "), counts).Text(" give a block beyond 32 bits");
      return;
    case RefusalCheck::kNone:
      // No particular check was recorded, so the general meaning of the result code has to serve.
      line.Text(ResultMeaning(note.result));
      return;
  }
}

}  // namespace

// Every path out must take its count back. One missed decrement would leave createsRunning above
// zero, and SetBaseInfo would be refused from then on.
std::int32_t CheckedCreate(StatusInfo** out, const void* reply, std::uint32_t replyLength,
                           std::uint32_t form) noexcept {
  // Counted as running until its line is sent, which is still inside it.
  createsRunning.fetch_add(1);
  const auto refusal = CreateRecord<Refusal>(out, reply, replyLength, form);
  if (ResultOf(refusal) == RESULT_OK) {
    TakeShape(**out);
    createsRunning.fetch_sub(1);
    return refusal.result;
  }
  // Starts as a refused reply; the branches below change the kind when the cause turns out to be a
  // null argument or lack of memory.
  Line line{LineKind::kReplyRefused, kCreate};
  line.Text(ResultName(refusal.result)).Text(": ");
  // The order decides what is named: with both pointers null the line speaks of out only.
  // DescribeRefusal comes last because it reads bytes of the reply, which must not be null by
  // then.
  if (out == nullptr) {
    line.Kind(LineKind::kNullArgument).Text("out is null");
  } else if (reply == nullptr) {
    line.Kind(LineKind::kNullArgument).Text("reply is null");
  } else if (refusal.result == ERR_NO_MEMORY) {
    line.Kind(LineKind::kCallFailed).Text(ResultMeaning(refusal.result));
  } else {
    DescribeRefusal(line, refusal, {static_cast<const std::uint8_t*>(reply), replyLength}, form);
  }
  line.Send();
  createsRunning.fetch_sub(1);
  return refusal.result;
}

std::int32_t CheckedClone(StatusInfo** out, const StatusInfo* source) noexcept {
  // Tested before Enter, so this early return has no mark on the source to undo.
  if (out == nullptr) {
    Line{LineKind::kNullArgument, kClone}.Text("out is null").Send();
    return ERR_BAD_PARAM;
  }
  // Enter has already sent the line for a refusal, so none is added here.
  if (Enter(kClone, "source", source, Use::kRead) != Admission::kAdmitted) {
    return ERR_BAD_PARAM;
  }
  const std::int32_t result = CloneRecord(out, source);
  // The source is needed only for the copying itself. Leaving before the result is looked at
  // clears the mark on success and failure alike.
  Leave(source, Use::kRead);
  if (result == RESULT_OK) {
    TakeShape(**out);
  } else {
    Line{LineKind::kCallFailed, kClone}
        .Text(ResultName(result))
        .Text(": ")
        .Text(ResultMeaning(result))
        .Send();
  }
  return result;
}

std::int32_t CheckedDelete(StatusInfo* record) noexcept {
  // No Leave follows: the release mark lasts until the block is released below.
  const Admission admission = Enter(kDelete, "record", record, Use::kRelease);
  if (admission == Admission::kRefused) {
    return ERR_BAD_PARAM;
  }
  // Released also when its guard bytes were written: they are this build's
  // own, and the host asked to be rid of it.
  ReleaseRecord(record);
  // A damaged record is gone as well, although the host gets ERR_BAD_PARAM; that result does not
  // mean the pointer may still be used.
  return admission == Admission::kAdmitted ? RESULT_OK : ERR_BAD_PARAM;
}

std::int32_t CheckedSetBaseInfo(std::uint32_t countA, std::uint32_t countB,
                                std::uint32_t countC) noexcept {
  // Loaded once, so the number in the line is the one that was tested even if a creation ends in
  // between.
  const std::uint32_t running = createsRunning.load();
  if (running != 0) {
    Line line{LineKind::kCountsWhileCreating, kSetBaseInfo};
    line.Text("called while ")
        .Count(running, "CreateStatusInfo call runs", "CreateStatusInfo calls run")
        .Text(": counts ");
    Counts(line, {countA, countB, countC}).Text(" not taken, ");
    Counts(line, CurrentBaseInfo()).Text(" stay");
    line.Send();
    return ERR_BAD_PARAM;
  }
  return StoreBaseInfo(countA, countB, countC);
}

std::int32_t CheckedCopy(const StatusInfo* source, StatusInfo* destination) noexcept {
  // One record passed as both arguments is entered once, as a write. Entering it as a read too
  // would make the call collide with itself, since a write may overlap nothing.
  const bool one = source == destination;
  if (!one && Enter(kCopy, "source", source, Use::kRead) != Admission::kAdmitted) {
    return ERR_BAD_PARAM;
  }
  if (Enter(kCopy, "destination", destination, Use::kWrite) != Admission::kAdmitted) {
    // Undoes the read mark taken above; left in place, it would make later writes and releases of
    // the source look like overlapping use.
    if (!one) Leave(source, Use::kRead);
    return ERR_BAD_PARAM;
  }
  const std::int32_t result = CopyConsumables(source, destination);
  // Both records stay marked while the line is built, because it reads their sizes and counts.
  if (result == ERR_BAD_SIZE) {
    Line line{LineKind::kShapesDiffer, kCopy};
    line.Text("source ")
        .Record(NumberOf(source), source)
        .Text(" (")
        .Number(source->infoSize)
        .Text(" bytes, counts ");
    Counts(line, CountsOf(*source))
        .Text(") and destination ")
        .Record(NumberOf(destination), destination);
    line.Text(" (").Number(destination->infoSize).Text(" bytes, counts ");
    Counts(line, CountsOf(*destination)).Text(") differ in shape: ERR_BAD_SIZE, ");
    // ERR_BAD_SIZE covers two cases, told apart by infoSize: unequal sizes, or equal sizes with
    // differing counts.
    line.Text(source->infoSize != destination->infoSize
                  ? "nothing written"
                  : "only the consumable header fields copied");
    line.Send();
  }
  Leave(destination, Use::kWrite);
  if (!one) Leave(source, Use::kRead);
  return result;
}

void ReportRecordsAtUnload() noexcept {
  const LiveRecords records = CurrentLiveRecords();
  if (records.count == 0) return;
  Line line{LineKind::kAliveAtUnload, "unload"};
  line.Text("module unloaded with ")
      .Count(records.count, "record", "records")
      .Text(" still alive:");
  std::uint32_t shown = 0;
  for (const void* address : records.first) {
    // The array has a fixed length, so with fewer live records the loop stops at the count. With 2
    // alive it shows two; with 6 it shows four and the line ends "and 2 more".
    if (shown == records.count) break;
    line.Text(shown == 0 ? " " : ", ").Record(records.numbers[shown], address);
    ++shown;
  }
  if (records.count > shown) line.Text(" and ").Number(records.count - shown).Text(" more");
  line.Send();
}

}  // namespace prnstat::checked

extern "C" {

// The fourth argument is accepted but not passed on, so its value changes nothing.
PRNSTAT_STACK_PROTECT std::int32_t PRNSTAT_CALL CreateStatusInfo(StatusInfo** out,
                                                                 const void* reply,
                                                                 std::uint32_t replyLength,
                                                                 std::uint32_t /*reserved*/,
                                                                 std::uint32_t form) noexcept {
  return prnstat::checked::CheckedCreate(out, reply, replyLength, form);
}

std::int32_t PRNSTAT_CALL CloneStatusInfo(StatusInfo** out, const StatusInfo* source) noexcept {
  return prnstat::checked::CheckedClone(out, source);
}

std::int32_t PRNSTAT_CALL DeleteStatusInfo(StatusInfo* record) noexcept {
  return prnstat::checked::CheckedDelete(record);
}

std::int32_t PRNSTAT_CALL SetBaseInfo(std::uint32_t countA, std::uint32_t countB,
                                      std::uint32_t countC) noexcept {
  return prnstat::checked::CheckedSetBaseInfo(countA, countB, countC);
}

std::int32_t PRNSTAT_CALL CopyConsumeData(const StatusInfo* source,
                                          StatusInfo* destination) noexcept {
  return prnstat::checked::CheckedCopy(source, destination);
}

}  // extern "C"
