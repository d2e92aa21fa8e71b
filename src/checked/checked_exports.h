// What the checked DLL's entry routine takes from its exports.
#pragma once

namespace prnstat::checked {

// At unload: how many records are still alive, and the first few addresses.
void ReportRecordsAtUnload() noexcept;

}  // namespace prnstat::checked
