// Every field of both reply forms, end to end through CreateStatusInfo: a
// reply with a distinct value in each field, and where each value lands.
#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "support/case_name.h"
#include "support/distinct_fields.h"
#include "support/record_helpers.h"

namespace prnstat::test {
namespace {

PRNSTAT_PRINT_ROWS_BY_NAME

// What the record must hold after decoding the row's reply with counts
// 4, 1, 6. Array A levels and states, and the array C runs, are listed
// element 0 first.
struct ExpectedRecord {
  std::uint16_t printerState, statusCode, subStatus, statusFlags, alertBits;
  std::uint32_t counter1, counter2;
  std::uint8_t level1, level2;
  std::uint32_t conditionMask;
  std::uint8_t detailCode, detailState;
  std::uint16_t detailValue1, detailValue2;
  std::uint8_t detailExtra;
  std::uint32_t detailBits;
  const char* name;
  std::array<std::uint8_t, 4> levelsA, statesA;
  std::uint8_t levelB;
  std::array<std::uint8_t, 6> codes1, codes2;
  std::array<std::uint16_t, 6> values;
};

struct FieldMapCase {
  const char* name;
  std::uint32_t form;
  Bytes reply;
  ExpectedRecord expected;
};

std::vector<FieldMapCase> FieldMapCases() {
  return {
      {"Zkr",
       PRNSTAT_FORM_ZKR,
       ZkrWithDistinctFields().Encode(),
       {.printerState = 0x0007,
        .statusCode = 2001,
        .subStatus = 0x4321,
        .statusFlags = 0x1234,
        .alertBits = 0x0421,
        .counter1 = 258,
        .counter2 = 0xBEEF,
        .level1 = 0x61,
        .level2 = 0x62,
        .conditionMask = 0x00000101,  // alert bits 0, 5, 10 and code 2001
        .detailCode = 0x55,
        .detailState = 0,  // bit 8 clear, flag word high byte set
        .detailValue1 = 0x1357,
        .detailValue2 = 0x2468,
        .detailExtra = 0,
        .detailBits = 0x12AB34CD,
        .name = "Test Printer",
        .levelsA = {40, 30, 20, 10},
        .statesA = {0, 3, 2, 1},  // from 0xE4
        .levelB = 0x60,
        .codes1 = {0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5},
        // code2 runs from byte 100, so elements 4 and 5 take bytes 104 and 105.
        .codes2 = {0xC0, 0xC1, 0xC2, 0xC3, 0x12, 0xA0},
        .values = {0, 10, 20, 0, 2540, 1000}}},
      {"Packet",
       PRNSTAT_FORM_PACKET,
       PacketWithDistinctFields().Encode(),
       {.printerState = 0x38,
        .statusCode = 2052,
        .subStatus = 0x4950,
        .statusFlags = 0x3412,
        .alertBits = 0x1234,
        .counter1 = 0x01020304,
        .counter2 = 0xA1B2C3D4,
        .level1 = 0x26,
        .level2 = 0x27,
        .conditionMask = 0x000A0409,  // alert bits 2, 4, 5, 9, 12; code 2052 bit 10
        .detailCode = 0x21,
        .detailState = 0x05,
        .detailValue1 = 0x1357,
        .detailValue2 = 0x2468,
        .detailExtra = 0x36,
        .detailBits = 0,
        .name = "Packet Printer",
        .levelsA = {0x22, 0x21, 0x20, 0x19},
        .statesA = {0, 3, 2, 1},
        .levelB = 0x25,
        .codes1 = {0x90, 0x91, 0x92, 0x93, 0x94, 0x95},
        .codes2 = {0x80, 0x81, 0x82, 0x83, 0x84, 0x85},
        .values = {10, 0, 0, 500, 2540, 70}}},
  };
}

class FieldMapTest : public BaseInfoFixture, public ::testing::WithParamInterface<FieldMapCase> {};

TEST_P(FieldMapTest, MapsEveryFieldOfTheReply) {
  const FieldMapCase& c = GetParam();
  const ExpectedRecord& e = c.expected;
  prnstat::StoreBaseInfo(4, 1, 6);
  const auto created = Create(c.reply, c.form);
  ASSERT_EQ(created.result, RESULT_OK);
  const StatusInfo& r = *created.record;
  // Each header field is looked at once, through MAPPED (a field the reply
  // gives) or PLACED (set from the counts when the block is made), which also
  // clears it in `rest`: whatever `rest` still holds at the end is a field the
  // reply reaches that this test does not know.
  StatusInfo rest = r;
#define MAPPED(field, value)           \
  EXPECT_EQ(r.field, value) << #field; \
  rest.field = {}
#define PLACED(field) rest.field = {}
  PLACED(infoSize);
  PLACED(countA);
  PLACED(countB);
  PLACED(countC);
  PLACED(itemsA);
  PLACED(itemsB);
  PLACED(itemsC);
  PLACED(detail);
  PLACED(name);
  MAPPED(infoVersion, 1);
  MAPPED(auxFlag, 0);
  MAPPED(printerState, e.printerState);
  MAPPED(statusCode, e.statusCode);
  MAPPED(subStatus, e.subStatus);
  MAPPED(statusFlags, e.statusFlags);
  MAPPED(alertBits, e.alertBits);
  MAPPED(counter1, e.counter1);
  MAPPED(counter2, e.counter2);
  MAPPED(level1, e.level1);
  MAPPED(level2, e.level2);
  MAPPED(extraValue, 0u);
  MAPPED(conditionMask, e.conditionMask);
  MAPPED(errorConditionMask, 0u);
#undef MAPPED
#undef PLACED
  // No reply byte reaches the reserved header bytes, nor any other.
  const auto* left = reinterpret_cast<const std::uint8_t*>(&rest);
  for (std::size_t i = 0; i < sizeof rest; ++i) EXPECT_EQ(left[i], 0) << "header byte " << i;

  const StatusDetail& d = Detail(r);
  EXPECT_EQ(d.code, e.detailCode);
  EXPECT_EQ(d.state, e.detailState);
  EXPECT_EQ(d.value1, e.detailValue1);
  EXPECT_EQ(d.value2, e.detailValue2);
  EXPECT_EQ(d.extra, e.detailExtra);
  EXPECT_EQ(d.mark, 0);
  EXPECT_EQ(d.bits, e.detailBits);
  EXPECT_STREQ(NameText(r), e.name);

  const LevelItem* a = ItemsA(r);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(a[i].valid, 1);
    EXPECT_EQ(a[i].index, i);
    EXPECT_EQ(a[i].level, e.levelsA[i]);
    EXPECT_EQ(a[i].state, e.statesA[i]);
  }
  const LevelItem& b = ItemsB(r)[0];
  EXPECT_EQ(b.level, e.levelB);
  EXPECT_EQ(b.state, 0);

  const ValueItem* items = ItemsC(r);
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(items[i].valid, e.values[i] != 0 ? 1 : 0);
    EXPECT_EQ(items[i].notFirst, i == 0 ? 0 : 1);
    EXPECT_EQ(items[i].value, e.values[i]);
    EXPECT_EQ(items[i].code1, e.codes1[i]);
    EXPECT_EQ(items[i].code2, e.codes2[i]);
    EXPECT_EQ(items[i].code3, 0);
    EXPECT_EQ(items[i].reserved, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Forms, FieldMapTest, ::testing::ValuesIn(FieldMapCases()), CaseName());

}  // namespace
}  // namespace prnstat::test
