// Fuzz target: the ZKR text reply through CreateStatusInfo, with fuzzer-chosen
// item counts. Input: three count selectors, then the reply bytes.
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace prnstat::fuzz;
  Input input(data, size);
  const std::uint32_t countA = input.Count(), countB = input.Count(), countC = input.Count();
  SetBaseInfo(countA, countB, countC);
  StatusInfo* record = CreateChecked(input.Rest(), input.Remaining(), PRNSTAT_FORM_ZKR);
  if (record != nullptr) {
    FUZZ_CHECK(record->countA == countA && record->countB == countB && record->countC == countC);
    FUZZ_CHECK(DeleteStatusInfo(record) == RESULT_OK);
  }
  return 0;
}
