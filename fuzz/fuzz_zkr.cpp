// Fuzz target: the ZKR text reply through CreateStatusInfo, with fuzzer-chosen
// item counts. Input: three count selectors, then the reply bytes.
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return prnstat::fuzz::FuzzOneReply(data, size, PRNSTAT_FORM_ZKR);
}
