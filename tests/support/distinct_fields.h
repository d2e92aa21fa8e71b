// A reply of each form with a distinct value in every field, so that a field
// taken from the wrong place shows. FieldMapTest (decode/field_map_test.cpp)
// lists what each one maps to; other tests lean on the same values.
#pragma once

#include "support/reply_builders.h"

namespace prnstat::test {

// Status code 2001, name "Test Printer", levels of array A 40, 30, 20, 10
// (element 0 first), array B from 0x60 on, code1 0xA0 on, values in the
// fields the record does not map, and 0xEE in every byte no field uses.
ZkrImage ZkrWithDistinctFields();

// Status code 2052, name "Packet Printer", and 0xEE in every byte no field
// uses.
PacketImage PacketWithDistinctFields();

}  // namespace prnstat::test
