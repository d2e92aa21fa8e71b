// Fill operations shared by both decoders: they write the item arrays and the
// name text of a record from runs of reply bytes.
#pragma once

#include <cstdint>
#include <span>

#include "prnstat.h"
#include "record/status_info.h"

namespace prnstat {

// Array A: one element per item, levels[i] for element i, and a 2-bit state
// from `stateByte`. Element i takes the state bits at shift 0, 6, 4, 2 for
// i mod 4 = 0, 1, 2, 3. `levels` holds at least items.size() bytes.
void FillStateItems(std::span<LevelItem> items, std::span<const std::uint8_t> levels,
                    std::uint8_t stateByte) noexcept;

// Array B: one element per item, levels[i] for element i, state 0.
// `levels` holds at least items.size() bytes.
void FillLevelItems(std::span<LevelItem> items, std::span<const std::uint8_t> levels) noexcept;

// Array C: element i from code1Source[i], rawValues[i], code2Source[i] and
// code3Source[i]. Each run holds at least items.size() bytes.
void FillValueItems(std::span<ValueItem> items, std::span<const std::uint8_t> code1Source,
                    std::span<const std::uint8_t> rawValues,
                    std::span<const std::uint8_t> code2Source,
                    std::span<const std::uint8_t> code3Source) noexcept;

// Where both reply forms keep the bytes of the three item arrays.
struct ItemRuns {
  std::span<const std::uint8_t, 4> levelsALastFirst;  // element 0's level is the last byte
  std::uint8_t statesA;
  std::span<const std::uint8_t> levelsB;
  std::span<const std::uint8_t> code1;
  std::span<const std::uint8_t> rawValues;
  std::span<const std::uint8_t> code2;
};

// Fills arrays A, B and C from the runs; array C's code3 is 0 in both forms.
// Each run holds at least as many bytes as its array has elements, and array
// C has at most six.
void FillItemArrays(const RecordAreas& areas, const ItemRuns& runs) noexcept;

// Copies the fixed-width text `source` into `destination` without its
// trailing blanks and NULs, and terminates it with a NUL.
void CopyNameText(std::span<char, kNameTextSize> destination,
                  std::span<const std::uint8_t, kNameTextLength> source) noexcept;

}  // namespace prnstat
