// BaseInfo: the module-wide item counts, zero until the host sets them.
#include "record/record_life_cycle.h"

namespace prnstat {
namespace {
ItemCounts baseInfo{};
}  // namespace

std::int32_t StoreBaseInfo(std::uint32_t countA, std::uint32_t countB,
                           std::uint32_t countC) noexcept {
  baseInfo = ItemCounts{countA, countB, countC};
  return RESULT_OK;
}

ItemCounts CurrentBaseInfo() noexcept {
  return baseInfo;
}

}  // namespace prnstat
