// statusdump's record field table against the host header and the module:
// every byte of the header and of each area element lies in exactly one
// field, the fields marked as pointers are exactly the bytes that differ
// between two records of the same reply, and the areas lie where the table
// places them from the counts.
#include <algorithm>
#include <cstdint>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "module_record.h"
#include "prnstat.h"
#include "record_block.h"
#include "record_fields.h"
#include "reference_reply.h"

namespace statusdump {
namespace {

// Sorted by offset, the fields follow each other without gap or overlap from
// byte 0 to byte `size`.
template <typename Row>
void ExpectEachByteOnce(std::span<const Row> rows, std::size_t size) {
  // Rows of any type derived from Field are handled through base pointers, and sorting the
  // pointers leaves the caller's table in its own order.
  std::vector<const Field*> fields;
  for (const Row& row : rows) fields.push_back(&row);
  std::ranges::sort(fields, {}, &Field::offset);
  std::size_t next = 0;
  for (const Field* field : fields) {
    // A gap gives an offset above `next`, an overlap one below it: after a field at 4 of width 2,
    // the next one must start at 6.
    EXPECT_EQ(field->offset, next) << field->name;
    if (field->kind == FieldKind::kNumber) {
      EXPECT_TRUE(field->width == 1 || field->width == 2 || field->width == 4) << field->name;
    }
    if (field->kind == FieldKind::kPointer) {
      EXPECT_EQ(field->width, 4u) << field->name;
    }
    // Counting on from this field's own end, not from the expected one, reports a single gap once
    // instead of again at each later field.
    next = field->offset + field->width;
  }
  // Catches fields missing at the end, and an empty table, which the loop would pass without a
  // check.
  EXPECT_EQ(next, size);
}

TEST(RecordFieldsTest, HeaderAndEveryElementTableCoverTheirBytesOnce) {
  ExpectEachByteOnce(RecordFields(), sizeof(StatusInfo));
  int areas = 0;
  for (const RecordField& field : RecordFields()) {
    if (field.kind != FieldKind::kPointer) continue;
    SCOPED_TRACE(std::string(field.name));
    ++areas;
    // Text has no element table to check, but its pointer still counts as an area.
    if (field.area.shape == AreaShape::kText) continue;
    ASSERT_TRUE(field.area.shape == AreaShape::kOne || field.area.shape == AreaShape::kArray);
    ExpectEachByteOnce(field.area.element, field.area.elementSize);
  }
  // Without this count, a pointer field marked as a number would drop out of the loop unnoticed.
  EXPECT_EQ(areas, 5);
}

struct CountsCase {
  const char* name;
  Counts counts;
};

// GoogleTest finds this by argument-dependent lookup and prints the row as "4,1,6" instead of its
// raw bytes.
void PrintTo(const CountsCase& c, std::ostream* out) {
  *out << c.counts[0] << "," << c.counts[1] << "," << c.counts[2];
}

class RecordBlockTest : public testing::TestWithParam<CountsCase> {};

TEST_P(RecordBlockTest, PointerFieldsAreTheBytesThatDifferBetweenTwoRecords) {
  // MakeRecord takes no counts, so they have to be set before it is called.
  UseCounts(GetParam().counts);
  const std::vector<std::uint8_t> reply = ReferenceReply(Form::kPacket);
  const MadeRecord first = MakeRecord(reply, Form::kPacket);
  // Both records stay alive together, so they occupy different blocks; were the first one freed,
  // the second could reuse its address and the pointers would match.
  const MadeRecord second = MakeRecord(reply, Form::kPacket);
  ASSERT_EQ(first.result, RESULT_OK);
  ASSERT_EQ(second.result, RESULT_OK);
  const auto* a = reinterpret_cast<const std::uint8_t*>(first.record.get());
  const auto* b = reinterpret_cast<const std::uint8_t*>(second.record.get());
  for (const RecordField& field : RecordFields()) {
    const bool differs =
        !std::equal(a + field.offset, a + field.offset + field.width, b + field.offset);
    EXPECT_EQ(differs, field.kind == FieldKind::kPointer) << field.name;
  }
  const std::vector<std::uint8_t> block = RecordBlock(*first.record);
  EXPECT_EQ(block, RecordBlock(*second.record));
  // Stops the test here on a wrong size, since the comparison below reads the record for as many
  // bytes as the block has.
  ASSERT_EQ(block.size(), first.record->infoSize);
  // The header is left out because its pointer fields hold addresses in the record but offsets in
  // the block.
  EXPECT_TRUE(std::equal(block.begin() + sizeof(StatusInfo), block.end(), a + sizeof(StatusInfo)))
      << "the areas are copied as they are";
}

TEST_P(RecordBlockTest, AreasLieWhereTheCountsPlaceThem) {
  UseCounts(GetParam().counts);
  const MadeRecord made = MakeRecord(ReferenceReply(Form::kPacket), Form::kPacket);
  ASSERT_EQ(made.result, RESULT_OK);
  const std::vector<std::uint8_t> block = RecordBlock(*made.record);
  // The layout gets only the counts and the size, not the block's bytes, so the offsets stored in
  // the block are checked against a separate calculation.
  const BlockLayout layout = LayBlock(GetParam().counts, static_cast<std::uint32_t>(block.size()));
  ASSERT_EQ(layout.areas.size(), 5u);
  for (const PlacedArea& area : layout.areas) {
    EXPECT_EQ(NumberIn(std::span(block).subspan(area.pointer->offset, 4)), area.offset)
        << area.pointer->name;
  }
  // Every block byte lies in exactly one field, in order.
  std::uint32_t next = 0;
  for (const BlockField& field : layout.fields) {
    EXPECT_EQ(field.offset, next) << field.name;
    next = field.offset + field.width;
  }
  EXPECT_EQ(next, block.size());
  EXPECT_EQ(std::ranges::count(layout.fieldAt, -1), 0);
  const Counts& counts = GetParam().counts;
  // One level per element of arrays A and B: 4 + 1 = 5 for Full, 1 + 0 = 1 for Some and none for
  // Empty.
  EXPECT_EQ(std::ranges::count_if(layout.fields,
                                  [](const BlockField& f) { return f.name.ends_with(".level"); }),
            counts[0] + counts[1]);
}

// Some leaves array B empty while A and C have elements, so an area without elements is placed
// among filled ones.
INSTANTIATE_TEST_SUITE_P(Counts, RecordBlockTest,
                         testing::Values(CountsCase{"Full", {4, 1, 6}},
                                         CountsCase{"Empty", {0, 0, 0}},
                                         CountsCase{"Some", {1, 0, 2}}),
                         [](const testing::TestParamInfo<CountsCase>& param) {
                           return std::string(param.param.name);
                         });

}  // namespace
}  // namespace statusdump
