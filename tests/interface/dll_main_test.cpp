// The entry routine: keeps the instance handle at process attach and never
// refuses a notification.
#include <gtest/gtest.h>

#include "interface/module_entry.h"

namespace prnstat {
namespace {

TEST(DllMainTest, AcceptsEveryReasonAndKeepsTheHandleFromProcessAttach) {
  auto* const instance = reinterpret_cast<HINSTANCE>(0x10000000);
  auto* const other = reinterpret_cast<HINSTANCE>(0x20000000);
  EXPECT_EQ(DllMain(instance, DLL_PROCESS_ATTACH, nullptr), TRUE);
  EXPECT_EQ(ModuleInstance(), instance);
  for (const DWORD reason : {DLL_THREAD_ATTACH, DLL_THREAD_DETACH, DLL_PROCESS_DETACH}) {
    EXPECT_EQ(DllMain(other, reason, nullptr), TRUE) << "reason " << reason;
    EXPECT_EQ(ModuleInstance(), instance) << "only process attach keeps the handle";
  }
}

}  // namespace
}  // namespace prnstat
