// Writes the sample replies of samples/README.md and the seed corpora of the
// fuzz targets, all built with the reply images of reply_builders.h:
//   prnstat_reply_files SAMPLES_FOLDER CORPUS_FOLDER
// The samples go into SAMPLES_FOLDER, the seeds into CORPUS_FOLDER/zkr,
// /packet and /api. The build target reply_files writes them into the
// source tree; the test reply_files_match holds the committed files to them.
#include <array>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "support/reply_builders.h"

namespace prnstat::test {
namespace {

struct ReplyFile {
  std::string path;  // inside its folder
  Bytes bytes;
};

// Samples: counts 4,1,6 for all of them.

struct ZkrSample {
  std::uint16_t code;
  std::string_view name;
  std::array<std::uint8_t, 4> levelsA{100, 100, 100, 100};
  std::uint8_t statesA = 0x00;
  std::uint8_t levelB = 100;
  std::array<std::uint8_t, kMaxItemsC> rawValues{25, 25, 25, 25, 25, 25};
  std::uint16_t alertBits = 0x0000;
  // Split in the block: the low byte goes to 4 and the high byte to 104, so 0x6123 is stored as
  // 0x23 and 0x61.
  std::uint16_t flags = 0x0001;
  std::uint8_t printerState = 0x01;
  std::uint32_t detailBits = 0;
};

// Some runs of the block overlap, so a later setter can overwrite an earlier one. LevelsB gets one
// level, byte 96, which leaves 97 and 98 to Level1 and Level2. Codes2 gets four codes, bytes 100
// to 103; a fifth would replace the high flag byte that StatusFlags put at 104.
Bytes Encoded(const ZkrSample& s) {
  return ZkrImage()
      .PrinterState(s.printerState)
      .StatusCode(s.code)
      .StatusFlags(s.flags)
      .DetailCode(0x10)
      .DetailBits(s.detailBits)
      .DetailValue1(100)
      .Name(s.name)
      .Counter1(1520)
      .Counter2(48)
      .AlertBits(s.alertBits)
      .LevelsA(s.levelsA)
      .StatesA(s.statesA)
      .LevelsB({s.levelB})
      .Level1(100)
      .Level2(100)
      .Codes2({0x21, 0x22, 0x23, 0x24})  // elements 4 and 5 are other fields
      .Codes1({0x11, 0x12, 0x13, 0x14, 0x15, 0x16})
      .SubStatus(0x0002)
      .RawValues({s.rawValues[0], s.rawValues[1], s.rawValues[2], s.rawValues[3], s.rawValues[4],
                  s.rawValues[5]})
      .Encode();
}

struct PacketSample {
  std::uint16_t code;
  std::uint8_t detailState = 0;
  std::uint16_t alertBits = 0x0000;
};

// The runs of the packet do not overlap: six code2 values fill bytes 129 to 134 and Codes1 starts
// at 135, so all six can be given. The signature bytes come from the PacketImage constructor.
Bytes Encoded(const PacketSample& s) {
  return PacketImage()
      .DetailCode(0x10)
      .DetailState(s.detailState)
      .StatusCode(s.code)
      .DetailValue1(100)
      .PrinterState(0x01)
      .StatusFlags(0x0000)
      .Name("Workgroup Printer")
      .Counter1(1520)
      .Counter2(48)
      .AlertBits(s.alertBits)
      .LevelsA({100, 100, 100, 100})
      .LevelB(100)
      .Level1(100)
      .Level2(100)
      .Codes2({0x21, 0x22, 0x23, 0x24, 0x25, 0x26})
      .Codes1({0x11, 0x12, 0x13, 0x14, 0x15, 0x16})
      .SubStatus(0x0002)
      .RawValues({25, 25, 25, 25, 25, 25})
      .Encode();
}

// The reply as upper-case hex digits, 64 to a line, for decode --hex.
Bytes HexLines(const Bytes& reply) {
  Bytes text;
  for (std::size_t i = 0; i < reply.size(); ++i) {
    for (const int digit : {reply[i] >> 4, reply[i] & 15}) {
      text.push_back(static_cast<std::uint8_t>("0123456789ABCDEF"[digit]));
    }
    // A line ends after 32 bytes, which are 64 digits, and after the last byte. As one test covers
    // both, a reply of exactly 64 bytes gets no empty last line. The 245 bytes of a ZKR reply give
    // seven full lines and one of 42 digits; an empty reply gives no text.
    if ((i + 1) % 32 == 0 || i + 1 == reply.size()) text.push_back('\n');
  }
  return text;
}

std::vector<ReplyFile> SampleFiles() {
  // Built once and used twice, so that the .zkr file and its .hex form hold the same reply.
  const Bytes readyFull = Encoded(ZkrSample{.code = 1000, .name = "Office Printer 1"});
  return {
      {"ready-full.zkr", readyFull},
      {"ready-full.zkr.hex", HexLines(readyFull)},
      {"low-empty.zkr", Encoded(ZkrSample{.code = 1000,
                                          .name = "Office Printer 2",
                                          .levelsA = {8, 0, 55, 0xFF},
                                          .statesA = 0x49,
                                          .levelB = 5,
                                          .rawValues = {25, 0, 3, 0xFF, 25, 1},
                                          .alertBits = 0x03A0})},
      {"paper-jam.zkr", Encoded(ZkrSample{.code = 4028,
                                          .name = "Office Printer 3",
                                          .alertBits = 0x0001,
                                          .flags = 0x0012,
                                          .printerState = 0x05})},
      {"code-4236-flags.zkr",
       Encoded(ZkrSample{
           .code = 4236, .name = "Office Printer 4", .flags = 0x6123, .detailBits = 0x100})},
      {"remapped-code.packet", Encoded(PacketSample{.code = 1})},
      {"code-16-state-2.packet",
       Encoded(PacketSample{.code = 16, .detailState = 2, .alertBits = 0x8000})},
  };
}

// Seeds: a few valid and nearly valid replies of each form, each with the
// three count bytes the fuzz targets read first.

struct ZkrSeed {
  std::uint8_t kind = zkr_field::kStatusKind;
  std::uint16_t code = 1000;
  bool lowerCase = false;  // prefix and digits
};

// Codes2 gets four values here too, so that the high flag byte, 0x05 of 0x0512, survives at 104.
// StatesA 0xE4 is binary 11 10 01 00, which makes the four 2-bit states differ: 0, 1, 2, 3 from
// the lowest bits up.
Bytes Encoded(const ZkrSeed& s) {
  const ZkrImage image = ZkrImage()
                             .Kind(s.kind)
                             .StatusCode(s.code)
                             .StatusFlags(0x0512)
                             .Name("Seed Printer")
                             .AlertBits(0x0421)
                             .LevelsA({40, 30, 20, 10})
                             .LevelsB({50})
                             .Level1(60)
                             .Level2(70)
                             .Codes2({1, 2, 3, 4})
                             .Codes1({6, 7, 8, 9, 10, 11})
                             .StatesA(0xE4)
                             .RawValues({0, 1, 2, 0xFF, 254, 100});
  if (!s.lowerCase) return image.Encode();
  std::string prefix(zkr_text::kPrefix);
  // tolower is undefined for negative char values, hence the cast to unsigned char. The prefix
  // keeps its 17 characters, so the offsets in the reply do not move.
  for (char& c : prefix) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return image.Encode(prefix, ZkrImage::Digits::kLower);
}

struct PacketSeed {
  std::uint16_t code = 1000;
  std::uint8_t detailState = 2;
  std::uint16_t flags = 0x0000;
  std::size_t length = packet_field::kLength;  // cut to it, or padded with zeros
};

Bytes Encoded(const PacketSeed& s) {
  // Built at the full 251 bytes first, because the setters check their offsets against that size;
  // the seed's length is applied afterwards.
  Bytes packet = PacketImage()
                     .DetailCode(0x21)
                     .DetailState(s.detailState)
                     .StatusCode(s.code)
                     .StatusFlags(s.flags)
                     .Name("Seed Packet")
                     .Counter1(0x01020304)
                     .AlertBits(0x1234)
                     .LevelsA({4, 3, 2, 1})
                     .LevelB(5)
                     .Level1(6)
                     .Level2(7)
                     .Codes2({0x80, 0x81, 0x82, 0x83, 0x84, 0x85})
                     .Codes1({0x86, 0x87, 0x88, 0x89, 0x8A, 0x8B})
                     .StatesA(0xE4)
                     .SubStatus(0x4950)
                     .RawValues({1, 0, 0xFF, 50, 254, 7})
                     .Encode();
  // A length of 250 drops the last byte; 300 adds 49 zero bytes.
  packet.resize(s.length);
  return packet;
}

// Works on its own copy, so the caller's reply stays whole for the seeds that follow.
Bytes Cut(Bytes bytes, std::size_t length) {
  bytes.resize(length);
  return bytes;
}

// The fuzz targets read through FuzzedDataProvider, which takes bytes from the
// input's front and numbers from its end: a reply seed is the reply, then the
// three counts last to first.
ReplyFile Seed(std::string path, std::array<std::uint8_t, 3> counts, const Bytes& reply) {
  Bytes bytes = reply;
  bytes.insert(bytes.end(), counts.rbegin(), counts.rend());
  return {std::move(path), std::move(bytes)};
}

// An operation program of fuzz_api.cpp, all numbers: the counts, then the
// operations, written from the end.
ReplyFile Program(std::string path, std::array<std::uint8_t, 3> counts, const Bytes& operations) {
  return Seed(std::move(path), counts, Bytes(operations.rbegin(), operations.rend()));
}

// A call program of fuzz_misuse.cpp, all numbers, written from the end: for
// each call the slot, the other slot, the call and what it takes.
ReplyFile Calls(std::string path, const Bytes& numbers) {
  return {std::move(path), Bytes(numbers.rbegin(), numbers.rend())};
}

std::vector<ReplyFile> SeedFiles() {
  const Bytes zkr = Encoded(ZkrSeed{});
  return {
      Seed("zkr/full", {4, 1, 6}, zkr), Seed("zkr/empty-counts", {0, 0, 0}, zkr),
      Seed("zkr/lower-case", {4, 50, 6}, Encoded(ZkrSeed{.lowerCase = true})),
      Seed("zkr/flag-rule", {2, 0, 3}, Encoded(ZkrSeed{.code = 4236})),
      Seed("zkr/unexpected-kind", {4, 1, 6}, Encoded(ZkrSeed{.kind = 0x71})),
      Seed("zkr/short", {4, 1, 6}, Cut(zkr, zkr_text::kLength - 1)),
      Seed("zkr/counts-too-large", {5, 51, 7}, zkr),
      Seed("packet/full", {4, 1, 6}, Encoded(PacketSeed{})),
      Seed("packet/remap-1", {4, 1, 6}, Encoded(PacketSeed{.code = 1})),
      Seed("packet/remap-16", {1, 0, 2}, Encoded(PacketSeed{.code = 16, .detailState = 2})),
      Seed("packet/code-16-refused", {4, 1, 6}, Encoded(PacketSeed{.code = 16, .detailState = 1})),
      Seed("packet/flag-rule", {4, 1, 6}, Encoded(PacketSeed{.code = 4236, .flags = 0x7FFF})),
      Seed("packet/longer", {0, 0, 0}, Encoded(PacketSeed{.length = 300})),
      Seed("packet/short", {4, 1, 6}, Encoded(PacketSeed{.length = packet_field::kLength - 1})),
      // clang-format off
      Program("api/create-clone-copy", {4, 1, 6},
           {0x01, 2, 18, 0x0F, 19, 0xE1,
            0x12, 1, 18, 0x10,
            0x43, 0x14, 0x25, 0x07, 0x17, 0x27, 0x37, 0x47, 0x57, 0x05, 0x15}),
      // Records made, then released twice, used after release, handed back at
      // foreign addresses, written outside and changed in their headers.
      Calls("misuse/release-twice-and-stale",
            {0, 0, 0, 4, 1, 6, 1,
             1, 0, 0, 4, 1, 6, 0,
             0, 0, 1,
             0, 0, 2, 1,
             0, 1, 7,
             1, 0, 7,
             0, 0, 2, 0,
             1, 1, 6,
             1, 1, 1, 1, 1, 2, 1}),
      Calls("misuse/foreign-outside-header",
            {2, 2, 0, 4, 1, 6, 1,
             2, 2, 3, 0, 16, 1,
             2, 2, 3, 1, 4, 0,
             2, 2, 3, 2, 1,
             2, 2, 4, 3, 0x41, 1,
             3, 3, 0, 4, 1, 6, 0,
             3, 3, 4, 12, 0, 0,
             1, 1, 0, 2, 0, 3, 1,
             1, 1, 5, 0, 8,
             0, 0, 0, 4, 1, 6, 1,
             0, 0, 5, 2, 1}),
      Program("api/tables", {0, 0, 0},
           {0x07, 0, 0xFF, 180, 1, 0x07, 1, 0, 0, 0, 1,
            0x07, 2, 0, 0, 0, 0, 5, 0x07, 3, 0, 0, 0, 77,
            0x07, 4, 5, 1, 0x07, 5, 1, 2, 3, 4, 5, 6, 7, 8,
            0x07, 0, 4, 19, 1, 0x06}),
      // clang-format on
  };
}

// Makes the parent folder of each file first, since seed paths such as zkr/full name a subfolder;
// a folder that exists is no error. Files of the same name are replaced and others left alone. The
// first failure throws, and files written before it stay.
void WriteAll(const std::filesystem::path& folder, const std::vector<ReplyFile>& files) {
  for (const ReplyFile& file : files) {
    const std::filesystem::path path = folder / file.path;
    std::filesystem::create_directories(path.parent_path());
    // Binary mode keeps Windows from writing each byte 10, such as the line ends of the .hex file,
    // as two bytes.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(file.bytes.data()),
              static_cast<std::streamsize>(file.bytes.size()));
    // Pushes the buffered bytes out while the stream can still be checked; the destructor would
    // drop the error. A failed open or write shows up here too, since the stream keeps its fail
    // state.
    if (!out.flush()) throw std::runtime_error("cannot write " + path.string());
  }
}

}  // namespace
}  // namespace prnstat::test

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: " << argv[0] << " SAMPLES_FOLDER CORPUS_FOLDER\n";
    return 2;
  }
  // Status 1 means a failed build or write, 2 wrong usage. The samples come first, so they may
  // already be on disk when the seeds fail.
  try {
    prnstat::test::WriteAll(argv[1], prnstat::test::SampleFiles());
    prnstat::test::WriteAll(argv[2], prnstat::test::SeedFiles());
  } catch (const std::exception& error) {
    std::cerr << error.what() << '\n';
    return 1;
  }
  return 0;
}
