// Paper-size resource numbers of the host.
#pragma once

#include <cstdint>

namespace prnstat {

// The host resource number for a paper size code, DEFAULT_PAPER_SZ_RESOURCE_ID
// for a code the model does not list. ERR_BAD_PARAM for a null `resourceID`.
std::int32_t LookUpPaperSzResource(std::int32_t paperSize, std::int32_t* resourceID) noexcept;

}  // namespace prnstat
