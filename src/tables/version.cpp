/*
 * Answers a version request by copying one of four constant byte arrays whole into the caller's
 * buffer. The type picks the array, whose own length sets both the space needed and the bytes
 * written. Every check comes before the copy, so a refused call leaves the buffer as it was.
 */
#include "tables/version.h"

#include <array>
#include <cstring>
#include <span>

#include "prnstat.h"

namespace prnstat {
namespace {

constexpr std::array<std::uint8_t, 5> kVersion300Text = {'3', '.', '0', '0', '\0'};
constexpr std::array<std::uint8_t, 4> kVersion300Number = {0x00, 0x00, 0x03, 0x00};  // 0x30000
constexpr std::array<std::uint8_t, 5> kVersion100Text = {'1', '.', '0', '0', '\0'};
constexpr std::array<std::uint8_t, 4> kVersion100Number = {0x00, 0x00, 0x01, 0x00};  // 0x10000

// The answer for versionType 1 to 4, in order.
constexpr std::array<std::span<const std::uint8_t>, 4> kAnswers = {
    kVersion300Text, kVersion300Number, kVersion100Text, kVersion100Number};

}  // namespace

std::int32_t WriteOrvVersion(void* buffer, std::int32_t bufferSize,
                             std::int32_t versionType) noexcept {
  if (buffer == nullptr) {
    return ERR_BAD_PARAM;
  }
  if (versionType < 1 || versionType > static_cast<std::int32_t>(kAnswers.size())) {
    return ERR_BAD_PARAM;
  }
  const std::span<const std::uint8_t> answer = kAnswers[static_cast<std::size_t>(versionType - 1)];
  // Compared as signed: a bufferSize of -1 is refused, not taken as a huge unsigned size.
  if (bufferSize < static_cast<std::int32_t>(answer.size())) {
    return ERR_BUFFER_TOO_SMALL;
  }
  std::memcpy(buffer, answer.data(), answer.size());
  return RESULT_OK;
}

}  // namespace prnstat
