// ID values and ID strings of the printer model.
#pragma once

#include <cstdint>

namespace prnstat {

// RESULT_OK with the value for `id`; ERR_BAD_PARAM for a null `value` or an
// unknown ID.
std::int32_t LookUpIdValue(std::int32_t id, std::int32_t* value) noexcept;

// The text for `id` with its NUL in `buffer`; returns its length.
// ERR_NULL_BUFFER, ERR_BAD_PARAM for an unknown ID, or ERR_BUFFER_TOO_SMALL.
std::int32_t CopyIdString(std::int32_t id, char* buffer, std::int32_t bufferSize) noexcept;

}  // namespace prnstat
