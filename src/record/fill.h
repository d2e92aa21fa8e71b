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

// Copies the fixed-width text `source` into `destination` without its
// trailing blanks and NULs, and terminates it with a NUL.
void CopyNameText(std::span<char, kNameTextSize> destination,
                  std::span<const std::uint8_t, kNameTextLength> source) noexcept;

}  // namespace prnstat
