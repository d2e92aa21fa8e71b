// Fuzz target: the ZKR text reply through CreateStatusInfo, with fuzzer-chosen
// item counts. Input: the reply bytes, then three count selectors.
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return prnstat::fuzz::FuzzOneReply(data, size, PRNSTAT_FORM_ZKR);
}
