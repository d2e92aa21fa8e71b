// Fill operations shared by both decoders: they write the item arrays of a
// record from runs of reply bytes (the name text: name_text.h).
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>

#include "prnstat.h"
#include "record/block_layout.h"
#include "record/name_text.h"
#include "record/refusal.h"

namespace prnstat {

// The most elements each item array has in one reply form.
struct ItemBounds {
  std::size_t a;
  std::size_t b;
  std::size_t c;
};

template <ItemBounds Bounds>
class BoundedAreas;

// The refusal of a record whose counts exceed `Bounds`, what its form
// carries (BoundedAreas<Bounds>::Of finds none for it).
template <ItemBounds Bounds>
constexpr Refusal CountsBeyond() noexcept {
  static_assert(Bounds.a <= 0xFF && Bounds.b <= 0xFF && Bounds.c <= 0xFF);
  return {.result = ERR_BAD_PARAM,
          .check = RefusalCheck::kCountsBeyondForm,
          .limits = {static_cast<std::uint8_t>(Bounds.a), static_cast<std::uint8_t>(Bounds.b),
                     static_cast<std::uint8_t>(Bounds.c)}};
}

// At most Max items: where a fill writes. Made only where the bound holds:
// from a fixed-extent span of no more than Max items (checked when
// compiled), or by BoundedAreas::Of after its check of a record's counts.
// The fills read their sources as fixed-extent spans of Max bytes, so they
// cannot be handed more elements than their sources hold.
template <typename Item, std::size_t Max>
class AtMost {
 public:
  template <std::size_t Extent>
  requires(Extent <= Max) constexpr AtMost(std::span<Item, Extent> items) noexcept
      : items_(items) {}

  constexpr std::span<Item> Items() const noexcept { return items_; }

 private:
  template <ItemBounds Bounds>
  friend class BoundedAreas;
  struct Checked {};
  constexpr AtMost(std::span<Item> items, Checked /*unused*/) noexcept : items_(items) {}

  std::span<Item> items_;
};

// Helpers of the fills.
namespace fill_detail {

inline constexpr std::uint8_t kNoLevel = 0xFF;

// Element i of arrays A and B, written field by field: built as one value,
// clang assembles the word in registers, of which the 32-bit module has too
// few. Against MakeLevelItem returning it whole: saves 28 of 860 instructions per ZKR
// reply, 27 of 461 per packet on the DLL.
inline void WriteLevelItem(LevelItem& item, std::size_t position, std::uint8_t level,
                           std::uint8_t state) noexcept {
  item.valid = level != kNoLevel ? 1 : 0;
  item.index = static_cast<std::uint8_t>(position);
  item.level = level;
  item.state = state;
}

// The first four bytes (valid, notFirst, value) of each raw value byte's
// element of array C at position 0: valid when the byte is neither 0 nor
// 0xFF, its value then ten times the byte, else 0. Against the test and the
// multiplication: saves 78 of 910 instructions per ZKR reply, 77 of 511 per
// packet on the DLL (linux64: 41, 41).
inline constexpr std::array<std::uint32_t, 256> kValueHeads = [] {
  static_assert(std::endian::native == std::endian::little);
  static_assert(offsetof(ValueItem, valid) == 0 && offsetof(ValueItem, notFirst) == 1 &&
                offsetof(ValueItem, value) == 2);
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t raw = 1; raw < 0xFF; ++raw) {
    table[raw] = 1u | (raw * 10u) << 16;
  }
  return table;
}();

// Element i of array C, into the zero-filled item: code3 and the reserved
// byte stay 0, as neither form carries a code3. Two stores an element, the
// codes as one 16-bit word: against a store of each code, the DLL's module
// time is 60.4 ns against 62.0 per ZKR reply, 36.2 against 37.1 per packet,
// for 6 more instructions per ZKR reply and 6 more per packet (linux64: 10,
// 0).
inline void WriteValueItem(ValueItem& item, std::size_t position, std::uint8_t code1,
                           std::uint8_t raw, std::uint8_t code2) noexcept {
  static_assert(offsetof(ValueItem, code2) == offsetof(ValueItem, code1) + 1);
  const std::uint32_t head = kValueHeads[raw] | (position == 0 ? 0u : 1u << 8);
  const auto codes = static_cast<std::uint16_t>(code1 | code2 << 8);
  std::memcpy(&item, &head, sizeof head);
  std::memcpy(&item.code1, &codes, sizeof codes);
}

// Shift of element i's state bits: 0, 6, 4, 2, then again from 0.
constexpr unsigned StateShift(std::size_t position) noexcept {
  return static_cast<unsigned>(0u - 2 * position) & 6u;
}
static_assert(StateShift(0) == 0 && StateShift(1) == 6 && StateShift(2) == 4 &&
              StateShift(3) == 2 && StateShift(4) == 0);

// Arrays of at most this many elements (A and C, and B of a packet) have
// their loop unrolled, so that each element's position and shifts are
// constants; longer ones (B of a ZKR reply) a plain loop.
// Saves 99 of 931 instructions per ZKR reply, 102 of 536 per packet on the DLL (linux64: 95, 91).
inline constexpr std::size_t kMostUnrolled = 8;

// Calls fill(i) for each position i below items.size(). Always inlined: out
// of line, clang keeps the fill's captured spans in memory and loads them
// again for every element.
// Saves 84 of 916 instructions per ZKR reply, 83 of 517 per packet on the DLL (linux64: 0, 0).
template <typename Item, std::size_t Max, typename Fill>
[[gnu::always_inline]] inline void ForEachPosition(AtMost<Item, Max> items, Fill fill) noexcept {
  const std::size_t count = items.Items().size();
  if constexpr (Max > kMostUnrolled) {
    for (std::size_t i = 0; i < count; ++i) {
      fill(i);
    }
  } else if constexpr (sizeof(void*) == 4) {
    // 32-bit x86 has too few registers to keep the count beside the fills:
    // one jump into them, the last element first, in place of a test before
    // each. Saves 29 of 861 instructions per ZKR reply, 34 of 468 per packet
    // on the DLL; GCC's x86-64 code would take 21 and 10 more with it.
    static_assert(kMostUnrolled == 8, "one case a position");
    const auto at = [&](std::size_t i) {
      if (i < Max) fill(i);
    };
    switch (count) {
      case 8:
        at(7);
        [[fallthrough]];
      case 7:
        at(6);
        [[fallthrough]];
      case 6:
        at(5);
        [[fallthrough]];
      case 5:
        at(4);
        [[fallthrough]];
      case 4:
        at(3);
        [[fallthrough]];
      case 3:
        at(2);
        [[fallthrough]];
      case 2:
        at(1);
        [[fallthrough]];
      case 1:
        at(0);
        [[fallthrough]];
      default:
        break;
    }
  } else {
#pragma GCC unroll 8
    for (std::size_t i = 0; i < Max; ++i) {
      if (i == count) {
        return;
      }
      fill(i);
    }
  }
}

}  // namespace fill_detail

// The fills write element i of `items` for each i below items.size().
// Array A: one element per item, levels[i] for element i, and a 2-bit state
// from `stateByte`. Element i takes the state bits at shift 0, 6, 4, 2 for
// i mod 4 = 0, 1, 2, 3.
template <std::size_t Max>
inline void FillStateItems(AtMost<LevelItem, Max> items, std::span<const std::uint8_t, Max> levels,
                           std::uint8_t stateByte) noexcept {
  const std::span<LevelItem> out = items.Items();
  fill_detail::ForEachPosition(items, [&](std::size_t i) {
    fill_detail::WriteLevelItem(
        out[i], i, levels[i],
        static_cast<std::uint8_t>((stateByte >> fill_detail::StateShift(i)) & 3u));
  });
}

// Array B: one element per item, levels[i] for element i, state 0.
template <std::size_t Max>
inline void FillLevelItems(AtMost<LevelItem, Max> items,
                           std::span<const std::uint8_t, Max> levels) noexcept {
  const std::span<LevelItem> out = items.Items();
  fill_detail::ForEachPosition(
      items, [&](std::size_t i) { fill_detail::WriteLevelItem(out[i], i, levels[i], 0); });
}

// Array C, into zero-filled items: element i from code1Source[i],
// rawValues[i] and code2Source[i]; its code3 and reserved byte stay 0.
template <std::size_t Max>
inline void FillValueItems(AtMost<ValueItem, Max> items,
                           std::span<const std::uint8_t, Max> code1Source,
                           std::span<const std::uint8_t, Max> rawValues,
                           std::span<const std::uint8_t, Max> code2Source) noexcept {
  const std::span<ValueItem> out = items.Items();
  fill_detail::ForEachPosition(items, [&](std::size_t i) {
    fill_detail::WriteValueItem(out[i], i, code1Source[i], rawValues[i], code2Source[i]);
  });
}

// The areas of a record whose item counts are within one reply form's
// bounds.
template <ItemBounds Bounds>
class BoundedAreas {
 public:
  // The areas of a record made by this module; empty when any of its counts
  // is above its bound. The one check of the counts against a form's bounds,
  // made by each decoder once the reply has passed the form's own checks and
  // before any field is written: ReadZkrStatus after the length, prefix,
  // reply kind and digit pairs (DecodeZkrBlock); ReadPacketStatus after the
  // length and signature, before the status code is remapped.
  static std::optional<BoundedAreas> Of(StatusInfo& record) noexcept {
    if (record.countA > Bounds.a || record.countB > Bounds.b || record.countC > Bounds.c) {
      return std::nullopt;
    }
    const RecordAreas areas = AreasOfRecord(record);
    return BoundedAreas{
        {areas.itemsA, {}}, {areas.itemsB, {}}, {areas.itemsC, {}}, areas.detail, areas.name};
  }

  AtMost<LevelItem, Bounds.a> itemsA;
  AtMost<LevelItem, Bounds.b> itemsB;
  AtMost<ValueItem, Bounds.c> itemsC;
  StatusDetail* detail;
  std::span<char, kNameTextSize> name;
};

// Where a reply form keeps the bytes of the three item arrays: as many bytes
// for each array as the form has elements at most.
template <ItemBounds Bounds>
struct ItemRuns {
  std::span<const std::uint8_t, Bounds.a> levelsALastFirst;  // element 0's level is the last byte
  std::uint8_t statesA;
  std::span<const std::uint8_t, Bounds.b> levelsB;
  std::span<const std::uint8_t, Bounds.c> code1;
  std::span<const std::uint8_t, Bounds.c> rawValues;
  std::span<const std::uint8_t, Bounds.c> code2;
};

// Fills arrays A, B and C from the runs; array C's code3 is 0 in both forms.
template <ItemBounds Bounds>
inline void FillItemArrays(const BoundedAreas<Bounds>& areas,
                           const ItemRuns<Bounds>& runs) noexcept {
  const std::span<const std::uint8_t, Bounds.a> lastFirst = runs.levelsALastFirst;
  std::array<std::uint8_t, Bounds.a> levelsA{};
  for (std::size_t i = 0; i < Bounds.a; ++i) {
    levelsA[i] = lastFirst[Bounds.a - 1 - i];
  }
  FillStateItems(areas.itemsA, std::span<const std::uint8_t, Bounds.a>(levelsA), runs.statesA);
  FillLevelItems(areas.itemsB, runs.levelsB);
  FillValueItems(areas.itemsC, runs.code1, runs.rawValues, runs.code2);
}

}  // namespace prnstat
