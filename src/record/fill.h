// Fill operations shared by both decoders: they write the item arrays and the
// name text of a record from runs of reply bytes.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <span>

#include "prnstat.h"
#include "record/block_layout.h"

namespace prnstat {

static_assert(std::endian::native == std::endian::little,
              "CopyNameText finds the last text byte of a word from its high end");

// The fills take a bound on their element count as a template argument:
// with a bound (FillItemArrays gives one where it knows it) the loop over the
// elements is unrolled, so each element's position and shifts are
// constants; without one, any count. `items.size()` must not exceed the
// bound; elements beyond it would be left unwritten.

// Array A: one element per item, levels[i] for element i, and a 2-bit state
// from `stateByte`. Element i takes the state bits at shift 0, 6, 4, 2 for
// i mod 4 = 0, 1, 2, 3. `levels` holds exactly items.size() bytes.
template <std::size_t MaxCount = std::dynamic_extent>
inline void FillStateItems(std::span<LevelItem> items, std::span<const std::uint8_t> levels,
                           std::uint8_t stateByte) noexcept;

// Array B: one element per item, levels[i] for element i, state 0.
// `levels` holds exactly items.size() bytes.
template <std::size_t MaxCount = std::dynamic_extent>
inline void FillLevelItems(std::span<LevelItem> items,
                           std::span<const std::uint8_t> levels) noexcept;

// Array C: element i from code1Source[i], rawValues[i], code2Source[i] and
// code3Source[i], written whole with its reserved byte 0. Each run holds
// exactly items.size() bytes.
template <std::size_t MaxCount = std::dynamic_extent>
inline void FillValueItems(std::span<ValueItem> items, std::span<const std::uint8_t> code1Source,
                           std::span<const std::uint8_t> rawValues,
                           std::span<const std::uint8_t> code2Source,
                           std::span<const std::uint8_t> code3Source) noexcept;

// The most elements arrays A and C have in either reply form.
inline constexpr std::size_t kMaxItemsA = 4;
inline constexpr std::size_t kMaxItemsC = 6;

// Where both reply forms keep the bytes of the three item arrays.
struct ItemRuns {
  std::span<const std::uint8_t, kMaxItemsA> levelsALastFirst;  // element 0's level is the last byte
  std::uint8_t statesA;
  std::span<const std::uint8_t> levelsB;
  std::span<const std::uint8_t> code1;
  std::span<const std::uint8_t> rawValues;
  std::span<const std::uint8_t> code2;
};

// Fills arrays A, B and C from the runs; array C's code3 is 0 in both forms.
// Each run holds at least as many bytes as its array has elements (the
// decoders refuse larger counts), arrays A and C have at most kMaxItemsA and
// kMaxItemsC elements; each fill operation is handed exactly the bytes it
// fills.
// Inlined into each decoder, where the runs are fixed places in its bytes.
[[gnu::always_inline]] inline void FillItemArrays(const RecordAreas& areas,
                                                  const ItemRuns& runs) noexcept;

// Copies the fixed-width text `source` into `destination` without its
// trailing blanks and NULs, and terminates it with a NUL.
inline void CopyNameText(std::span<char, kNameTextSize> destination,
                         std::span<const std::uint8_t, kNameTextLength> source) noexcept;

// Definitions: inline, so that both decoders get them inlined.

namespace fill_detail {

inline constexpr std::uint8_t kNoLevel = 0xFF;

inline LevelItem MakeLevelItem(std::size_t position, std::uint8_t level,
                               std::uint8_t state) noexcept {
  return LevelItem{static_cast<std::uint8_t>(level != kNoLevel ? 1 : 0),
                   static_cast<std::uint8_t>(position), level, state};
}

// Element i of array C, whole: its reserved byte is 0, as in the zero-filled
// block.
inline ValueItem MakeValueItem(std::size_t position, std::uint8_t code1, std::uint8_t raw,
                               std::uint8_t code2, std::uint8_t code3) noexcept {
  const bool valid = raw != 0 && raw != 0xFF;
  return ValueItem{static_cast<std::uint8_t>(valid ? 1 : 0),
                   static_cast<std::uint8_t>(position == 0 ? 0 : 1),
                   static_cast<std::uint16_t>(valid ? raw * 10u : 0u),
                   code1,
                   code2,
                   code3,
                   0};
}

// Shift of element i's state bits: 0, 6, 4, 2, then again from 0.
constexpr unsigned StateShift(std::size_t position) noexcept {
  return static_cast<unsigned>(0u - 2 * position) & 6u;
}
static_assert(StateShift(0) == 0 && StateShift(1) == 6 && StateShift(2) == 4 &&
              StateShift(3) == 2 && StateShift(4) == 0);

// Calls fill(i) for each position i below `count`. With a bound the loop has
// a constant trip count and is unrolled.
template <std::size_t MaxCount, typename Fill>
[[gnu::always_inline]] inline void ForEachPosition(std::size_t count, Fill fill) noexcept {
  if constexpr (MaxCount == std::dynamic_extent) {
    for (std::size_t i = 0; i < count; ++i) {
      fill(i);
    }
  } else {
#pragma GCC unroll 16
    for (std::size_t i = 0; i < MaxCount; ++i) {
      if (i == count) {
        return;
      }
      fill(i);
    }
  }
}

}  // namespace fill_detail

template <std::size_t MaxCount>
inline void FillStateItems(std::span<LevelItem> items, std::span<const std::uint8_t> levels,
                           std::uint8_t stateByte) noexcept {
  fill_detail::ForEachPosition<MaxCount>(items.size(), [&](std::size_t i) {
    items[i] = fill_detail::MakeLevelItem(
        i, levels[i], static_cast<std::uint8_t>((stateByte >> fill_detail::StateShift(i)) & 3u));
  });
}

template <std::size_t MaxCount>
inline void FillLevelItems(std::span<LevelItem> items,
                           std::span<const std::uint8_t> levels) noexcept {
  fill_detail::ForEachPosition<MaxCount>(
      items.size(), [&](std::size_t i) { items[i] = fill_detail::MakeLevelItem(i, levels[i], 0); });
}

template <std::size_t MaxCount>
inline void FillValueItems(std::span<ValueItem> items, std::span<const std::uint8_t> code1Source,
                           std::span<const std::uint8_t> rawValues,
                           std::span<const std::uint8_t> code2Source,
                           std::span<const std::uint8_t> code3Source) noexcept {
  fill_detail::ForEachPosition<MaxCount>(items.size(), [&](std::size_t i) {
    items[i] =
        fill_detail::MakeValueItem(i, code1Source[i], rawValues[i], code2Source[i], code3Source[i]);
  });
}

inline void FillItemArrays(const RecordAreas& areas, const ItemRuns& runs) noexcept {
  const std::span<const std::uint8_t, kMaxItemsA> lastFirst = runs.levelsALastFirst;
  const std::array<std::uint8_t, 4> levelsA{lastFirst[3], lastFirst[2], lastFirst[1], lastFirst[0]};
  const std::size_t countA = areas.itemsA.size();
  const std::size_t countB = areas.itemsB.size();
  const std::size_t countC = areas.itemsC.size();
  FillStateItems<kMaxItemsA>(areas.itemsA, std::span<const std::uint8_t>(levelsA).first(countA),
                             runs.statesA);
  FillLevelItems(areas.itemsB, runs.levelsB.first(countB));
  constexpr std::array<std::uint8_t, kMaxItemsC> kNoCode3{};
  FillValueItems<kMaxItemsC>(areas.itemsC, runs.code1.first(countC), runs.rawValues.first(countC),
                             runs.code2.first(countC),
                             std::span<const std::uint8_t>(kNoCode3).first(countC));
}

inline void CopyNameText(std::span<char, kNameTextSize> destination,
                         std::span<const std::uint8_t, kNameTextLength> source) noexcept {
  // Trailing padding is found eight bytes at a time: OR-ing 0x20 into each
  // byte of a word leaves a blank exactly at its blanks and NULs.
  constexpr std::uint64_t kBlanks = 0x2020202020202020ull;
  static_assert(kNameTextLength % sizeof(std::uint64_t) == 0);
  std::size_t length = source.size();
  while (length > 0) {
    std::uint64_t word;
    std::memcpy(&word, source.data() + length - sizeof word, sizeof word);
    const std::uint64_t text = (word | kBlanks) ^ kBlanks;  // non-zero at the other bytes
    if (text != 0) {
      // The word's bytes above its highest non-zero byte (the last in
      // memory) are padding.
      length -= static_cast<std::size_t>(std::countl_zero(text)) / 8;
      break;
    }
    length -= sizeof word;
  }
  if (length > 0) {
    std::memcpy(destination.data(), source.data(), length);
  }
  destination[length] = '\0';
}

}  // namespace prnstat
