// Fuzz target: the binary status packet through CreateStatusInfo, with
// fuzzer-chosen item counts. Input: the packet, then three count selectors.
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return prnstat::fuzz::FuzzOneReply(data, size, PRNSTAT_FORM_PACKET);
}
