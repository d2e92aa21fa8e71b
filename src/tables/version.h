// The two version numbers the host asks for, as text or as a number.
#pragma once

#include <cstdint>

namespace prnstat {

// versionType 1: "3.00" and NUL; 2: 0x30000; 3: "1.00" and NUL; 4: 0x10000.
// Writes exactly 5 or 4 bytes. ERR_BAD_PARAM for a null buffer or another
// type, ERR_BUFFER_TOO_SMALL when the answer does not fit.
std::int32_t WriteOrvVersion(void* buffer, std::int32_t bufferSize,
                             std::int32_t versionType) noexcept;

}  // namespace prnstat
