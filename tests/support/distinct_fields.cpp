#include "support/distinct_fields.h"

namespace prnstat::test {

ZkrImage ZkrWithDistinctFields() {
  ZkrImage image;
  for (std::size_t i = zkr_field::kKind + 1; i < image.bytes.size(); ++i) image.Byte(i, 0xEE);
  image.PrinterState(0x07).StatusCode(2001).StatusFlags(0x1234).DetailCode(0x55);
  image.DetailBits(0x12AB34CD).DetailValue1(0x1357).DetailValue2(0x2468);
  image.Name("Test Printer");
  image.Counter1(0x0102).Counter2(0xBEEF).AlertBits(0x0421);
  image.LevelsA({40, 30, 20, 10}).StatesA(0xE4).LevelsB({0x60}).Level1(0x61).Level2(0x62);
  // Four codes only: elements 4 and 5 of the code2 run are the flag word's
  // high byte and the first code1 byte.
  image.Codes2({0xC0, 0xC1, 0xC2, 0xC3}).Codes1({0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5});
  image.RawValues({0, 1, 2, 0xFF, 254, 100}).SubStatus(0x4321);
  // Bytes that differ inside each field, so that a swap shows.
  image.HeaderSpare32(0xDEADBEEF).HeaderSpare16(0x9A5C);
  image.Spare1(0x01020304).Spare2(0x05060708).Spare3(0x090A0B0C).Spare4(0x0D0E);
  return image;
}

PacketImage PacketWithDistinctFields() {
  PacketImage packet;
  for (std::size_t i = 0; i < packet.bytes.size(); ++i) {
    if (!PacketImage::IsSignatureByte(i)) packet.Byte(i, 0xEE);
  }
  packet.DetailCode(0x21).DetailState(0x05).StatusCode(2052);
  packet.DetailValue1(0x1357).DetailValue2(0x2468).DetailExtra(0x36);
  packet.PrinterState(0x38).StatusFlags(0x3412).Name("Packet Printer");
  packet.Counter1(0x01020304).Counter2(0xA1B2C3D4).AlertBits(0x1234);
  packet.LevelsA({0x22, 0x21, 0x20, 0x19}).StatesA(0xE4).LevelB(0x25).Level1(0x26).Level2(0x27);
  packet.Codes2({0x80, 0x81, 0x82, 0x83, 0x84, 0x85}).Codes1({0x90, 0x91, 0x92, 0x93, 0x94, 0x95});
  packet.RawValues({1, 0, 0xFF, 50, 254, 7}).SubStatus(0x4950);
  return packet;
}

}  // namespace prnstat::test
