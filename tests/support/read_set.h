// Which bytes of a reply image a decoder reads, seen from outside: a byte is
// read when changing it changes the result or the record. Tests state the
// bytes they expect through the reply builders' setters and field offsets:
// a zeroed image with the fields that are read set to all ones lists them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "support/record_helpers.h"
#include "support/relative_block.h"
#include "support/reply_builders.h"

namespace prnstat::test {

template <typename Image>
Image Zeroed() {
  Image image;
  image.bytes.fill(0);
  return image;
}

template <typename Image>
std::set<std::size_t> NonZeroBytes(const Image& image) {
  std::set<std::size_t> positions;
  for (std::size_t i = 0; i < image.bytes.size(); ++i) {
    if (image.bytes[i] != 0) positions.insert(i);
  }
  return positions;
}

// Array C's runs of one byte per element, by their first image byte.
struct RunsC {
  std::size_t codes1, codes2, rawValues;
};

// Marks with all ones what a decoder reads of arrays A and C for `counts`:
// array A's levels below its count and, when there are any, its states;
// array C's runs below its count.
template <typename Image>
void MarkArraysAAndC(Image& image, ItemCounts counts, RunsC runs) {
  std::array<std::uint8_t, 4> levelsA{};
  for (std::size_t i = 0; i < counts.countA; ++i) levelsA.at(i) = 0xFF;
  image.LevelsA(levelsA);
  if (counts.countA > 0) image.StatesA(0xFF);
  for (std::size_t i = 0; i < counts.countC; ++i) {
    image.Byte(runs.codes1 + i, 0xFF).Byte(runs.codes2 + i, 0xFF).Byte(runs.rawValues + i, 0xFF);
  }
}

struct ReadSet {
  std::set<std::size_t> read;     // a change there changes the result or the record
  std::set<std::size_t> refused;  // a change there makes the reply refused
};

// Decodes `base` as `form`, with the counts in BaseInfo, and again with each
// byte changed. A byte in `expected` is changed once (XOR 0x5A), which shows
// that it is read; every other byte is changed in each single bit and in all
// of them, none of which may change anything.
template <typename Image>
ReadSet ProbeReadSet(const Image& base, std::uint32_t form, const std::set<std::size_t>& expected) {
  const auto baseline = Create(base.Encode(), form);
  EXPECT_EQ(baseline.result, RESULT_OK);
  if (!baseline.record) return {};
  const std::vector<std::uint8_t> before = RelativeBlock(*baseline.record);
  ReadSet found;
  for (std::size_t position = 0; position < base.bytes.size(); ++position) {
    std::vector<std::uint8_t> changes = {0x5A};
    if (!expected.contains(position))
      changes = {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80, 0xFF};
    for (const std::uint8_t change : changes) {
      Image image = base;
      image.Byte(position, static_cast<std::uint8_t>(base.bytes[position] ^ change));
      const auto created = Create(image.Encode(), form);
      if (created.result != RESULT_OK) found.refused.insert(position);
      if (created.result != RESULT_OK || RelativeBlock(*created.record) != before) {
        found.read.insert(position);
        break;
      }
    }
  }
  return found;
}

}  // namespace prnstat::test
