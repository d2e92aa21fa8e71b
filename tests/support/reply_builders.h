// Images of the two reply forms, written from the reply formats independently
// of the decoders: the 146-byte block a ZKR text reply carries, and the first
// 251 bytes of a binary status packet. The unit tests, the host tests, the
// fuzz targets and the benchmarks build their replies here, and
// reply_files.cpp the samples and the fuzz seeds.
//
// Each image has a setter named after every field of its reply; the raw
// setters (Byte, Be16, ...) are for code that means one particular byte.
// Setters return the image, so that they chain:
//   ZkrImage().StatusCode(4028).AlertBits(0x0001).Name("Office").Encode()
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace prnstat::test {

using Bytes = std::vector<std::uint8_t>;

// Offsets in the ZKR reply text: the prefix, 20 digit pairs (block bytes 0 to
// 19), 64 plain name characters (block bytes 20 to 83), 62 digit pairs (block
// bytes 84 to 145).
namespace zkr_text {
inline constexpr std::string_view kPrefix = "@ZKR STATUS CODE=";
inline constexpr std::size_t kFirstRun = 17;
inline constexpr std::size_t kNameRun = 57;
inline constexpr std::size_t kSecondRun = 121;
inline constexpr std::size_t kLength = 245;
}  // namespace zkr_text

// Offsets of the fields in the 146-byte ZKR block. Multi-byte fields are
// big-endian. Some runs overlap: array B's levels run on through the single
// levels and beyond, and the code2 run's elements 4 and 5 are the flag word's
// high byte and the first code1 byte.
namespace zkr_field {
inline constexpr std::size_t kKind = 0;
inline constexpr std::uint8_t kStatusKind = 0x51;  // the kind of a status reply
inline constexpr std::size_t kPrinterState = 1;
inline constexpr std::size_t kStatusCode = 2;  // 16-bit
inline constexpr std::size_t kFlagsLow = 4;    // low byte of the flag word
inline constexpr std::size_t kDetailCode = 5;
inline constexpr std::size_t kHeaderSpare32 = 6;   // 32-bit, mapped to nothing
inline constexpr std::size_t kDetailBits = 10;     // 32-bit
inline constexpr std::size_t kDetailValue1 = 14;   // 16-bit
inline constexpr std::size_t kDetailValue2 = 16;   // 16-bit
inline constexpr std::size_t kHeaderSpare16 = 18;  // 16-bit, mapped to nothing
inline constexpr std::size_t kName = 20;           // 64 characters, sent as plain text
inline constexpr std::size_t kSecondRun = 84;      // first byte of the second digit run
inline constexpr std::size_t kCounter1 = 85;       // 16-bit
inline constexpr std::size_t kCounter2 = 88;       // 16-bit
inline constexpr std::size_t kAlertBits = 90;      // 16-bit
inline constexpr std::size_t kLevelsA = 92;        // 4 levels, last element first
inline constexpr std::size_t kLevelsB = 96;        // one level per element, up to 50
inline constexpr std::size_t kLevel1 = 97;
inline constexpr std::size_t kLevel2 = 98;
inline constexpr std::size_t kCodes2 = 100;     // one per element of array C
inline constexpr std::size_t kFlagsHigh = 104;  // high byte of the flag word
inline constexpr std::size_t kCodes1 = 105;     // one per element of array C
inline constexpr std::size_t kStatesA = 113;    // four 2-bit states
inline constexpr std::size_t kSpare1 = 119;     // 32-bit, mapped to nothing
inline constexpr std::size_t kSpare2 = 123;     // 32-bit, mapped to nothing
inline constexpr std::size_t kSubStatus = 127;  // 16-bit
inline constexpr std::size_t kSpare3 = 129;     // 32-bit, mapped to nothing
inline constexpr std::size_t kRawValues = 135;  // one per element of array C
inline constexpr std::size_t kSpare4 = 142;     // 16-bit, mapped to nothing
inline constexpr std::size_t kBlockSize = 146;
}  // namespace zkr_field

// Offsets of the fields in the first 251 bytes of a binary packet. The 16-bit
// fields up to the name are little-endian, those after it big-endian.
namespace packet_field {
inline constexpr std::size_t kSignature0 = 0;  // 0xFF
inline constexpr std::size_t kDetailCode = 2;
inline constexpr std::size_t kSignature3 = 3;    // 0xF7 or above
inline constexpr std::size_t kSignature16 = 16;  // 0xC2
inline constexpr std::size_t kDetailState = 17;
inline constexpr std::size_t kStatusCode = 18;    // 16-bit LE
inline constexpr std::size_t kDetailValue1 = 20;  // 16-bit LE
inline constexpr std::size_t kDetailValue2 = 22;  // 16-bit LE
inline constexpr std::size_t kDetailExtra = 36;
inline constexpr std::size_t kPrinterState = 38;
inline constexpr std::size_t kStatusFlags = 41;  // 16-bit LE
inline constexpr std::size_t kName = 45;         // 64 characters
inline constexpr std::size_t kCounter1 = 109;    // 32-bit BE
inline constexpr std::size_t kCounter2 = 113;    // 32-bit BE
inline constexpr std::size_t kAlertBits = 117;   // 16-bit BE
inline constexpr std::size_t kLevelsA = 119;     // 4 levels, last element first
inline constexpr std::size_t kLevelB = 125;      // the one element of array B
inline constexpr std::size_t kLevel1 = 126;
inline constexpr std::size_t kLevel2 = 127;
inline constexpr std::size_t kCodes2 = 129;     // one per element of array C
inline constexpr std::size_t kCodes1 = 135;     // one per element of array C
inline constexpr std::size_t kStatesA = 144;    // four 2-bit states
inline constexpr std::size_t kSubStatus = 149;  // 16-bit BE
inline constexpr std::size_t kRawValues = 161;  // one per element of array C
inline constexpr std::size_t kLength = 251;
}  // namespace packet_field

inline constexpr std::size_t kNameLength = 64;  // both forms; padded with blanks
inline constexpr std::size_t kMaxItemsC = 6;    // elements of array C both forms carry

// A fixed-size byte image whose setters return the image of type `Image`.
// Every setter checks its bytes lie inside the image.
template <std::size_t Size, typename Image>
class ByteImage {
 public:
  static constexpr std::size_t kSize = Size;
  std::array<std::uint8_t, Size> bytes{};

  Image& Byte(std::size_t offset, std::uint8_t value) {
    bytes.at(offset) = value;
    return Self();
  }
  Image& Be16(std::size_t offset, std::uint16_t value) {
    return Byte(offset, static_cast<std::uint8_t>(value >> 8))
        .Byte(offset + 1, static_cast<std::uint8_t>(value));
  }
  Image& Be32(std::size_t offset, std::uint32_t value) {
    return Be16(offset, static_cast<std::uint16_t>(value >> 16))
        .Be16(offset + 2, static_cast<std::uint16_t>(value));
  }
  Image& Le16(std::size_t offset, std::uint16_t value) {
    return Byte(offset, static_cast<std::uint8_t>(value))
        .Byte(offset + 1, static_cast<std::uint8_t>(value >> 8));
  }
  // Consecutive bytes from `offset`, at most `width` of them.
  Image& Run(std::size_t offset, std::size_t width, std::span<const std::uint8_t> values) {
    if (values.size() > width) throw std::length_error("more values than the field holds");
    for (std::size_t i = 0; i < values.size(); ++i) Byte(offset + i, values[i]);
    return Self();
  }
  // Text of `width` characters from `offset`: cut to fit, padded with blanks.
  Image& Text(std::size_t offset, std::size_t width, std::string_view text) {
    for (std::size_t i = 0; i < width; ++i) {
      Byte(offset + i, static_cast<std::uint8_t>(i < text.size() ? text[i] : ' '));
    }
    return Self();
  }
  // Levels of array A, element 0 first, into the four bytes at `offset`,
  // which hold them last element first.
  Image& LastFirst(std::size_t offset, const std::array<std::uint8_t, 4>& levels) {
    for (std::size_t i = 0; i < levels.size(); ++i) Byte(offset + 3 - i, levels[i]);
    return Self();
  }

 protected:
  Image& Self() { return static_cast<Image&>(*this); }
};

using ByteList = std::initializer_list<std::uint8_t>;

// The 146 bytes a ZKR reply carries, before hex encoding.
class ZkrImage : public ByteImage<zkr_field::kBlockSize, ZkrImage> {
 public:
  enum class Digits { kUpper, kLower };

  ZkrImage();  // a status reply (kStatusKind), status code 1000, a blank name, all else zero

  ZkrImage& Kind(std::uint8_t value) { return Byte(zkr_field::kKind, value); }
  ZkrImage& PrinterState(std::uint8_t value) { return Byte(zkr_field::kPrinterState, value); }
  ZkrImage& StatusCode(std::uint16_t value) { return Be16(zkr_field::kStatusCode, value); }
  // The flag word: low byte at 4, high byte at 104.
  ZkrImage& StatusFlags(std::uint16_t value) {
    return Byte(zkr_field::kFlagsLow, static_cast<std::uint8_t>(value))
        .Byte(zkr_field::kFlagsHigh, static_cast<std::uint8_t>(value >> 8));
  }
  ZkrImage& DetailCode(std::uint8_t value) { return Byte(zkr_field::kDetailCode, value); }
  ZkrImage& DetailBits(std::uint32_t value) { return Be32(zkr_field::kDetailBits, value); }
  ZkrImage& DetailValue1(std::uint16_t value) { return Be16(zkr_field::kDetailValue1, value); }
  ZkrImage& DetailValue2(std::uint16_t value) { return Be16(zkr_field::kDetailValue2, value); }
  ZkrImage& Name(std::string_view text) { return Text(zkr_field::kName, kNameLength, text); }
  ZkrImage& Counter1(std::uint16_t value) { return Be16(zkr_field::kCounter1, value); }
  ZkrImage& Counter2(std::uint16_t value) { return Be16(zkr_field::kCounter2, value); }
  ZkrImage& AlertBits(std::uint16_t value) { return Be16(zkr_field::kAlertBits, value); }
  ZkrImage& LevelsA(const std::array<std::uint8_t, 4>& levels) {
    return LastFirst(zkr_field::kLevelsA, levels);
  }
  ZkrImage& StatesA(std::uint8_t packed) { return Byte(zkr_field::kStatesA, packed); }
  // Up to 50 levels, running on through the single levels and beyond.
  ZkrImage& LevelsB(ByteList levels) {
    return Run(zkr_field::kLevelsB, zkr_field::kBlockSize - zkr_field::kLevelsB, levels);
  }
  ZkrImage& Level1(std::uint8_t value) { return Byte(zkr_field::kLevel1, value); }
  ZkrImage& Level2(std::uint8_t value) { return Byte(zkr_field::kLevel2, value); }
  // Elements 4 and 5 of this run are the flag word's high byte and code1 of
  // element 0.
  ZkrImage& Codes2(ByteList codes) { return Run(zkr_field::kCodes2, kMaxItemsC, codes); }
  ZkrImage& Codes1(ByteList codes) { return Run(zkr_field::kCodes1, kMaxItemsC, codes); }
  ZkrImage& RawValues(ByteList values) { return Run(zkr_field::kRawValues, kMaxItemsC, values); }
  ZkrImage& SubStatus(std::uint16_t value) { return Be16(zkr_field::kSubStatus, value); }
  // Fields the record takes nothing from.
  ZkrImage& HeaderSpare32(std::uint32_t value) { return Be32(zkr_field::kHeaderSpare32, value); }
  ZkrImage& HeaderSpare16(std::uint16_t value) { return Be16(zkr_field::kHeaderSpare16, value); }
  ZkrImage& Spare1(std::uint32_t value) { return Be32(zkr_field::kSpare1, value); }
  ZkrImage& Spare2(std::uint32_t value) { return Be32(zkr_field::kSpare2, value); }
  ZkrImage& Spare3(std::uint32_t value) { return Be32(zkr_field::kSpare3, value); }
  ZkrImage& Spare4(std::uint16_t value) { return Be16(zkr_field::kSpare4, value); }

  // The 245-byte reply: prefix, 20 pairs, 64 name bytes, 62 pairs.
  Bytes Encode(std::string_view prefix = zkr_text::kPrefix, Digits digits = Digits::kUpper) const;
};

// The first 251 bytes of a binary status packet.
class PacketImage : public ByteImage<packet_field::kLength, PacketImage> {
 public:
  PacketImage();  // valid signature, status code 1000, a blank name, all else zero

  PacketImage& DetailCode(std::uint8_t value) { return Byte(packet_field::kDetailCode, value); }
  PacketImage& DetailState(std::uint8_t value) { return Byte(packet_field::kDetailState, value); }
  PacketImage& StatusCode(std::uint16_t value) { return Le16(packet_field::kStatusCode, value); }
  PacketImage& DetailValue1(std::uint16_t value) {
    return Le16(packet_field::kDetailValue1, value);
  }
  PacketImage& DetailValue2(std::uint16_t value) {
    return Le16(packet_field::kDetailValue2, value);
  }
  PacketImage& DetailExtra(std::uint8_t value) { return Byte(packet_field::kDetailExtra, value); }
  PacketImage& PrinterState(std::uint8_t value) { return Byte(packet_field::kPrinterState, value); }
  PacketImage& StatusFlags(std::uint16_t value) { return Le16(packet_field::kStatusFlags, value); }
  PacketImage& Name(std::string_view text) { return Text(packet_field::kName, kNameLength, text); }
  PacketImage& Counter1(std::uint32_t value) { return Be32(packet_field::kCounter1, value); }
  PacketImage& Counter2(std::uint32_t value) { return Be32(packet_field::kCounter2, value); }
  PacketImage& AlertBits(std::uint16_t value) { return Be16(packet_field::kAlertBits, value); }
  PacketImage& LevelsA(const std::array<std::uint8_t, 4>& levels) {
    return LastFirst(packet_field::kLevelsA, levels);
  }
  PacketImage& StatesA(std::uint8_t packed) { return Byte(packet_field::kStatesA, packed); }
  PacketImage& LevelB(std::uint8_t value) { return Byte(packet_field::kLevelB, value); }
  PacketImage& Level1(std::uint8_t value) { return Byte(packet_field::kLevel1, value); }
  PacketImage& Level2(std::uint8_t value) { return Byte(packet_field::kLevel2, value); }
  PacketImage& Codes2(ByteList codes) { return Run(packet_field::kCodes2, kMaxItemsC, codes); }
  PacketImage& Codes1(ByteList codes) { return Run(packet_field::kCodes1, kMaxItemsC, codes); }
  PacketImage& RawValues(ByteList values) {
    return Run(packet_field::kRawValues, kMaxItemsC, values);
  }
  PacketImage& SubStatus(std::uint16_t value) { return Be16(packet_field::kSubStatus, value); }

  static constexpr bool IsSignatureByte(std::size_t offset) {
    return offset == packet_field::kSignature0 || offset == packet_field::kSignature3 ||
           offset == packet_field::kSignature16;
  }

  Bytes Encode() const { return Bytes(bytes.begin(), bytes.end()); }
};

}  // namespace prnstat::test
