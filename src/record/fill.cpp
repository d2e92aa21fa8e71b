/*
 * Turns runs of raw reply bytes into the item arrays and name text of a record whose block is
 * already allocated and zero-filled. FillItemArrays drives the three array fills: it puts the A
 * levels into element order, then passes A, B and C to their own loops, and one helper builds the
 * elements of both A and B. The destination spans alone decide how many elements are written, so
 * each source must hold at least that many bytes.
 */
#include "record/fill.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace prnstat {
namespace {

// A level byte of 0xFF sets the element's first field to 0, though the byte itself is still
// stored; level 0 counts as present.
constexpr std::uint8_t kNoLevel = 0xFF;

LevelItem MakeLevelItem(std::size_t position, std::uint8_t level, std::uint8_t state) noexcept {
  return LevelItem{static_cast<std::uint8_t>(level != kNoLevel ? 1 : 0),
                   static_cast<std::uint8_t>(position), level, state};
}

}  // namespace

void FillStateItems(std::span<LevelItem> items, std::span<const std::uint8_t> levels,
                    std::uint8_t stateByte) noexcept {
  // The 2-bit states do not lie in element order: a stateByte of 0x1B gives elements 0 to 3 the
  // states 3, 0, 1 and 2.
  unsigned shift = 0;
  for (std::size_t i = 0; i < items.size(); ++i) {
    items[i] = MakeLevelItem(i, levels[i], static_cast<std::uint8_t>((stateByte >> shift) & 3u));
    shift = shift == 0 ? 6 : shift - 2;
  }
}

void FillLevelItems(std::span<LevelItem> items, std::span<const std::uint8_t> levels) noexcept {
  for (std::size_t i = 0; i < items.size(); ++i) {
    items[i] = MakeLevelItem(i, levels[i], 0);
  }
}

void FillValueItems(std::span<ValueItem> items, std::span<const std::uint8_t> code1Source,
                    std::span<const std::uint8_t> rawValues,
                    std::span<const std::uint8_t> code2Source,
                    std::span<const std::uint8_t> code3Source) noexcept {
  for (std::size_t i = 0; i < items.size(); ++i) {
    ValueItem& item = items[i];
    const std::uint8_t raw = rawValues[i];
    const bool valid = raw != 0 && raw != 0xFF;
    item.valid = valid ? 1 : 0;
    item.notFirst = i == 0 ? 0 : 1;
    // A raw byte of 37 becomes 370, and the largest valid one, 254, becomes 2540, well within 16
    // bits.
    item.value = static_cast<std::uint16_t>(valid ? raw * 10u : 0u);
    item.code1 = code1Source[i];
    item.code2 = code2Source[i];
    item.code3 = code3Source[i];
    // item.reserved is left as the zero-filled block has it.
  }
}

void FillItemArrays(const RecordAreas& areas, const ItemRuns& runs) noexcept {
  // Room for four levels: a longer levelsALastFirst would write past this array, and a longer
  // itemsA would read past it.
  std::array<std::uint8_t, 4> levelsA{};
  std::reverse_copy(runs.levelsALastFirst.begin(), runs.levelsALastFirst.end(), levelsA.begin());
  FillStateItems(areas.itemsA, levelsA, runs.statesA);
  FillLevelItems(areas.itemsB, runs.levelsB);
  constexpr std::array<std::uint8_t, 6> kNoCode3{};
  FillValueItems(areas.itemsC, runs.code1, runs.rawValues, runs.code2, kNoCode3);
}

void CopyNameText(std::span<char, kNameTextSize> destination,
                  std::span<const std::uint8_t, kNameTextLength> source) noexcept {
  // Trailing padding is skipped eight bytes at a time: a word is all blanks
  // and NULs exactly when OR-ing 0x20 into each byte leaves only blanks.
  constexpr std::uint64_t kBlanks = 0x2020202020202020ull;
  static_assert(kNameTextLength % sizeof(std::uint64_t) == 0);
  std::size_t length = source.size();
  while (length > 0) {
    std::uint64_t word;
    std::memcpy(&word, source.data() + length - sizeof word, sizeof word);
    if ((word | kBlanks) != kBlanks) {
      break;
    }
    length -= sizeof word;
  }
  // At most seven bytes are left to trim here, because the word that stopped the loop above holds
  // a text byte. Blanks inside the text stay.
  while (length > 0 && (source[length - 1] == ' ' || source[length - 1] == '\0')) {
    --length;
  }
  if (length > 0) {
    std::memcpy(destination.data(), source.data(), length);
  }
  // The length can equal the whole source, so the destination needs one byte more; a source of
  // padding alone gives an empty string.
  destination[length] = '\0';
}

}  // namespace prnstat
