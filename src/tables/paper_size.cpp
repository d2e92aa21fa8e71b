#include "tables/paper_size.h"

#include <array>

#include "prnstat.h"

namespace prnstat {
namespace {

struct PaperSizeRow {
  std::uint8_t paperSize;
  std::int32_t resourceID;
};

// 35 rows, no end row; the code 0 is an ordinary entry. Not sorted by code.
constexpr std::array<PaperSizeRow, 35> PaperSzResourceTable = {{
    {0, 1520},   {13, 1501}, {14, 1502}, {15, 1503}, {16, 1504}, {24, 1505}, {25, 1506},
    {30, 1507},  {31, 1508}, {32, 1509}, {33, 1510}, {34, 1511}, {35, 1512}, {36, 1513},
    {37, 1514},  {38, 1515}, {72, 1523}, {80, 1516}, {81, 1517}, {90, 1518}, {91, 1519},
    {255, 1521}, {75, 1524}, {77, 1536}, {92, 1525}, {99, 1526}, {39, 1530}, {76, 1535},
    {43, 1531},  {44, 1532}, {52, 1533}, {53, 1534}, {60, 1527}, {64, 1528}, {66, 1529},
}};

}  // namespace

std::int32_t LookUpPaperSzResource(std::int32_t paperSize, std::int32_t* resourceID) noexcept {
  if (resourceID == nullptr) {
    return ERR_BAD_PARAM;
  }
  std::int32_t answer = DEFAULT_PAPER_SZ_RESOURCE_ID;
  // The whole argument is compared: codes outside 0 to 255 match no row.
  for (const PaperSizeRow& row : PaperSzResourceTable) {
    if (paperSize == std::int32_t{row.paperSize}) {
      answer = row.resourceID;
      break;
    }
  }
  *resourceID = answer;
  return RESULT_OK;
}

}  // namespace prnstat
