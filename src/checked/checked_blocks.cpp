#include "checked/checked_blocks.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

#include "checked/checked_line.h"
#include "record/block_layout.h"
#include "record/record_check.h"

namespace prnstat::checked {
namespace {

// One block of the registry or the quarantine. Kept apart from the block, so
// that no host write before or after a record can reach the bookkeeping.
struct Node {
  Node* previous = nullptr;    // live: the next newer; released: unused
  Node* next = nullptr;        // live: the next older; released: the next newer
  std::byte* block = nullptr;  // the record; kGuardSize guard bytes before and after it
  std::uint32_t size = 0;      // without the guard bytes
  std::uint32_t number = 0;    // made as the module's Nth record, from 1
  ItemCounts counts{};         // as made
  std::uint32_t readers = 0;
  const char* reader = nullptr;  // the last call that began to read it
  const char* writer = nullptr;  // the call writing or releasing it
};

// A lock of a few instructions' hold: a flag the waiting threads spin on.
class SpinLock {
 public:
  void lock() noexcept {
    while (flag_.test_and_set(std::memory_order_acquire)) {
      while (flag_.test(std::memory_order_relaxed)) {
      }
    }
  }
  void unlock() noexcept { flag_.clear(std::memory_order_release); }

 private:
  std::atomic_flag flag_{};
};

SpinLock lock;
Node* live = nullptr;  // newest first
std::uint32_t liveCount = 0;
std::uint32_t recordsMade = 0;
// Released blocks, oldest first, kept until they hold more than
// kQuarantineBytes together.
Node* oldestReleased = nullptr;
Node* newestReleased = nullptr;
std::size_t releasedBytes = 0;

class Held {
 public:
  Held() noexcept { lock.lock(); }
  ~Held() { lock.unlock(); }
  Held(const Held&) = delete;
  Held& operator=(const Held&) = delete;
};

bool Holds(const Node& node, const std::byte* address) noexcept {
  return address >= node.block - kGuardSize && address < node.block + node.size + kGuardSize;
}

Node* FindLive(const std::byte* address) noexcept {
  for (Node* node = live; node != nullptr; node = node->next) {
    if (Holds(*node, address)) return node;
  }
  return nullptr;
}

Node* FindReleased(const std::byte* address) noexcept {
  for (Node* node = oldestReleased; node != nullptr; node = node->next) {
    if (Holds(*node, address)) return node;
  }
  return nullptr;
}

void FreeNode(Node* node) noexcept {
  std::free(node->block - kGuardSize);
  std::free(node);
}

// The first guard byte of a run of kGuardSize that is not kGuardFill, or
// kGuardSize.
std::uint32_t FirstWrittenGuardByte(const std::byte* guard) noexcept {
  std::uint32_t at = 0;
  while (at < kGuardSize && static_cast<std::uint8_t>(guard[at]) == kGuardFill) ++at;
  return at;
}

// The bytes written into the guard before (`before`) or after the block, as
// a line puts them: ": bytes written past its end (byte 355, guard byte 2 of
// 16, is 0x41, not 0xFD)"; false when that guard is whole.
bool GuardWritten(const Node& node, bool before, Line& line) noexcept {
  const std::byte* guard = before ? node.block - kGuardSize : node.block + node.size;
  const std::uint32_t written = FirstWrittenGuardByte(guard);
  if (written == kGuardSize) return false;
  line.Text(before ? ": bytes written before its start (byte -"
                   : ": bytes written past its end (byte ")
      .Number(before ? kGuardSize - written : node.size + written)
      .Text(", guard byte ")
      .Number(written)
      .Text(" of ")
      .Number(kGuardSize)
      .Text(", is ")
      .Hex(static_cast<std::uint8_t>(guard[written]))
      .Text(", not ")
      .Hex(kGuardFill)
      .Text(")");
  return true;
}

// Names the first header field that is not what the record was made with.
bool HeaderAgrees(const Node& node, const StatusInfo& record, Line& line) noexcept {
  const HeaderMismatch mismatch = FindHeaderMismatch(record, node.counts);
  if (!mismatch) return true;
  line.Text(": header field ").Text(NameOf(mismatch.field)).Text(" is ");
  if (IsAreaPointer(mismatch.field)) {
    line.Hex(mismatch.found, 8)
        .Text(", not ")
        .Hex(mismatch.expected, 8)
        .Text(" where its area lies");
  } else {
    line.Number(mismatch.found)
        .Text(", not ")
        .Number(mismatch.expected)
        .Text(" as the record was made");
  }
  line.Text(" (size ")
      .Number(node.size)
      .Text(", counts ")
      .Number(node.counts.countA)
      .Text(", ")
      .Number(node.counts.countB)
      .Text(", ")
      .Number(node.counts.countC)
      .Text(")");
  return false;
}

// Where `address`, within the block of `node` or its guard bytes, lies:
// "16 bytes into record 0x...", or "4 bytes before record 0x...".
Line& Within(Line& line, const Node& node, const std::byte* address) noexcept {
  if (address < node.block) {
    line.Number(static_cast<std::uint64_t>(node.block - address)).Text(" bytes before record ");
  } else {
    line.Number(static_cast<std::uint64_t>(address - node.block)).Text(" bytes into record ");
  }
  return line.Record(node.number, node.block);
}

bool Conflicts(const Node& node, Use use) noexcept {
  return node.writer != nullptr || (use != Use::kRead && node.readers != 0);
}

// Checks and marks under the lock; fills `line` with what is wrong.
Admission Check(const char* argument, const std::byte* address, Use use, const char* call,
                Line& line) noexcept {
  const Held held;
  Node* node = FindLive(address);
  const Node* const released = node == nullptr ? FindReleased(address) : nullptr;
  const Node* const known = node != nullptr ? node : released;
  line.Text(argument).Text(" ").Record(
      known != nullptr && known->block == address ? known->number : 0, address);
  if (node == nullptr) {
    if (released != nullptr && released->block == address) {
      const bool twice = use == Use::kRelease;
      line.Kind(twice ? LineKind::kReleasedTwice : LineKind::kUsedAfterRelease)
          .Text(twice ? " was released before (a record released twice)"
                      : " was released before (a record used after its release)");
    } else if (released != nullptr) {
      Within(line.Text(" is not a record this module made: it lies "), *released, address)
          .Text(", released before");
    } else {
      line.Text(" is not a record this module made");
    }
    return Admission::kRefused;
  }
  if (node->block != address) {
    Within(line.Text(" is not a record this module made: it lies "), *node, address);
    return Admission::kRefused;
  }
  if (Conflicts(*node, use)) {
    line.Kind(LineKind::kInUse)
        .Text(" is in use by ")
        .Text(node->writer != nullptr ? node->writer : node->reader)
        .Text(" at the same time (a record handed to two calls at once)");
    return Admission::kRefused;
  }
  // The guards first; the header is looked at only when both are whole, so
  // that a line names one damage.
  const bool damaged = GuardWritten(*node, true, line.Kind(LineKind::kWrittenOutside)) ||
                       GuardWritten(*node, false, line) ||
                       !HeaderAgrees(*node, *reinterpret_cast<const StatusInfo*>(address),
                                     line.Kind(LineKind::kHeaderChanged));
  Admission admission = Admission::kAdmitted;
  if (damaged) {
    if (use != Use::kRelease) return Admission::kRefused;
    admission = Admission::kDamagedRelease;
  }
  if (use == Use::kRead) {
    ++node->readers;
    node->reader = call;
  } else {
    node->writer = call;
  }
  return admission;
}

}  // namespace

std::byte* AllocateTracked(std::uint32_t size) noexcept {
  const std::size_t total = std::size_t{size} + std::size_t{2} * kGuardSize;
  if (total < size) return nullptr;  // no room for the guard bytes on a 32-bit target
  auto* node = static_cast<Node*>(std::malloc(sizeof(Node)));
  auto* guarded = static_cast<std::byte*>(std::malloc(total));
  if (node == nullptr || guarded == nullptr) {
    std::free(node);
    std::free(guarded);
    return nullptr;
  }
  std::byte* const block = guarded + kGuardSize;
  std::memset(guarded, kGuardFill, kGuardSize);
  std::memset(block + size, kGuardFill, kGuardSize);
  *node = Node{};
  node->block = block;
  node->size = size;
  {
    const Held held;
    node->number = ++recordsMade;
    node->next = live;
    if (live != nullptr) live->previous = node;
    live = node;
    ++liveCount;
  }
  BreakIfRecordAsked(node->number);
  return block;
}

void ReleaseTracked(void* block) noexcept {
  Node* evicted = nullptr;
  {
    const Held held;
    Node* node = FindLive(static_cast<const std::byte*>(block));
    if (node == nullptr) return;  // the module releases only blocks it made
    (node->previous != nullptr ? node->previous->next : live) = node->next;
    if (node->next != nullptr) node->next->previous = node->previous;
    --liveCount;
    node->previous = node->next = nullptr;
    node->readers = 0;
    node->writer = nullptr;
    std::memset(node->block, kReleasedFill, node->size);
    (newestReleased != nullptr ? newestReleased->next : oldestReleased) = node;
    newestReleased = node;
    releasedBytes += node->size;
    // The oldest go back to the heap, a list of them freed below, unlocked.
    while (releasedBytes > kQuarantineBytes && oldestReleased != node) {
      Node* const oldest = oldestReleased;
      oldestReleased = oldest->next;
      releasedBytes -= oldest->size;
      oldest->next = evicted;
      evicted = oldest;
    }
  }
  while (evicted != nullptr) {
    Node* const next = evicted->next;
    FreeNode(evicted);
    evicted = next;
  }
}

void TakeShape(const StatusInfo& record) noexcept {
  const Held held;
  Node* node = FindLive(reinterpret_cast<const std::byte*>(&record));
  if (node != nullptr) node->counts = CountsOf(record);
}

Admission Enter(const char* call, const char* argument, const StatusInfo* record,
                Use use) noexcept {
  Line line{LineKind::kNotARecord, call};
  if (record == nullptr) {
    line.Kind(LineKind::kNullArgument).Text(argument).Text(" is null").Send();
    return Admission::kRefused;
  }
  const Admission admission =
      Check(argument, reinterpret_cast<const std::byte*>(record), use, call, line);
  if (admission != Admission::kAdmitted) line.Send();
  return admission;
}

void Leave(const StatusInfo* record, Use use) noexcept {
  const Held held;
  Node* node = FindLive(reinterpret_cast<const std::byte*>(record));
  if (node == nullptr) return;
  if (use == Use::kRead) {
    --node->readers;
  } else {
    node->writer = nullptr;
  }
}

LiveRecords CurrentLiveRecords() noexcept {
  const Held held;
  LiveRecords records{liveCount, {}, {}};
  std::uint32_t at = 0;
  for (const Node* node = live; node != nullptr && at < kAddressesAtUnload; node = node->next) {
    records.numbers[at] = node->number;
    records.first[at++] = node->block;
  }
  return records;
}

std::uint32_t NumberOf(const void* record) noexcept {
  const auto* const address = static_cast<const std::byte*>(record);
  const Held held;
  const Node* node = FindLive(address);
  if (node == nullptr) node = FindReleased(address);
  return node != nullptr && node->block == address ? node->number : 0;
}

void EmptyQuarantine() noexcept {
  const Held held;
  while (oldestReleased != nullptr) {
    Node* const next = oldestReleased->next;
    FreeNode(oldestReleased);
    oldestReleased = next;
  }
  newestReleased = nullptr;
  releasedBytes = 0;
}

}  // namespace prnstat::checked
