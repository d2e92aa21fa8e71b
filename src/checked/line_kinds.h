// The kinds of line the checked module writes, each with a short fixed ID
// that the line carries in square brackets after "prnstat: ", what it means
// and what the host developer can do about it. This table is the one list of
// them: the host guide's table repeats it, and a docs test holds the two
// together.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace prnstat::checked {

enum class LineKind : std::uint8_t {
  kNullArgument,
  kReleasedTwice,
  kUsedAfterRelease,
  kNotARecord,
  kWrittenOutside,
  kHeaderChanged,
  kInUse,
  kCountsWhileCreating,
  kShapesDiffer,
  kReplyRefused,
  kCallFailed,
  kAliveAtUnload,
};

struct LineKindRow {
  LineKind kind;
  std::string_view id;
  std::string_view meaning;
  std::string_view action;
};

// In the order of LineKind.
inline constexpr LineKindRow kLineKinds[] = {
    {LineKind::kNullArgument, "null-argument", "a pointer argument the call needs is null",
     "pass the record, or the address of the pointer that receives it"},
    {LineKind::kReleasedTwice, "released-twice", "a record is released a second time",
     "release each record once, and forget its pointer when you do"},
    {LineKind::kUsedAfterRelease, "used-after-release",
     "a released record is handed to CloneStatusInfo or CopyConsumeData",
     "keep a record you still need with CloneStatusInfo before you release it"},
    {LineKind::kNotARecord, "not-a-record",
     "a pointer the module never handed out: a stack or heap block of the host's, a byte copy "
     "of a record, or an address inside or just before a record",
     "pass the pointer CreateStatusInfo or CloneStatusInfo gave you, unchanged"},
    {LineKind::kWrittenOutside, "written-outside",
     "bytes were written into the guard bytes just before a record or just past its end",
     "set a data breakpoint on the byte the line names and find the write that hits it"},
    {LineKind::kHeaderChanged, "header-changed",
     "a record's infoSize, counts or area pointers are no longer those it was made with",
     "treat these header fields as read-only"},
    {LineKind::kInUse, "in-use",
     "a record is handed to two calls at once, and one of them writes or releases it",
     "serialise the calls on one record across your threads"},
    {LineKind::kCountsWhileCreating, "counts-while-creating",
     "SetBaseInfo is called while a CreateStatusInfo call runs",
     "set the counts before you create records, or serialise the two calls"},
    {LineKind::kShapesDiffer, "shapes-differ",
     "CopyConsumeData between records of different size or counts",
     "copy only between records made with the same counts"},
    {LineKind::kReplyRefused, "reply-refused",
     "CreateStatusInfo refused the reply: the line names the check and the byte",
     "look at the capture with statusdump explain, and hand over the form it is in"},
    {LineKind::kCallFailed, "call-failed", "a call failed for want of memory",
     "release the records you no longer need"},
    {LineKind::kAliveAtUnload, "alive-at-unload",
     "records were still alive when the module was unloaded",
     "release every record before FreeLibrary or the end of the process"},
};

constexpr bool LineKindsInOrder() noexcept {
  for (std::size_t i = 0; i < std::size(kLineKinds); ++i) {
    if (static_cast<std::size_t>(kLineKinds[i].kind) != i) return false;
  }
  return true;
}
static_assert(LineKindsInOrder(), "kLineKinds lists the kinds in the order of LineKind");

constexpr std::string_view IdOf(LineKind kind) noexcept {
  return kLineKinds[static_cast<std::size_t>(kind)].id;
}

}  // namespace prnstat::checked
