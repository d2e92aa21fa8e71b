// One digest of what the built module makes of many replies: the sample
// replies mutated at random (bytes changed, inserted, removed, the reply cut
// short) and replies of random bytes, each decoded as a ZKR reply and as a
// binary packet under several item counts. The digest folds in each result
// code and each record's bytes, its pointer fields made offsets from the
// record, so that builds for different targets (Linux, x86 and x64 Windows)
// must print the same line. The replies come from a fixed seed: the same on
// every run.
//   prnstat_reply_digest [COUNT]
// Prints "digest HEX over COUNT replies, N records"; exits non-zero when the
// module cannot be loaded or a record's pointer field leaves its block.
#include <algorithm>
#include <cinttypes>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "prnstat.h"
#include "support/loaded_module.h"
#include "support/module_exports.h"

#ifndef PRNSTAT_SAMPLES_DIR
#error "PRNSTAT_SAMPLES_DIR must name the folder of sample replies"
#endif

namespace {

using Bytes = std::vector<std::uint8_t>;

// splitmix64: the same numbers from the same seed on every platform.
class Numbers {
 public:
  std::uint64_t Next() {
    state_ += 0x9E3779B97F4A7C15u;
    std::uint64_t z = state_;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    return z ^ (z >> 31);
  }
  std::size_t Below(std::size_t bound) { return static_cast<std::size_t>(Next() % bound); }

 private:
  std::uint64_t state_ = 0x70726E73746174u;
};

// FNV-1a, 64 bits.
class Digest {
 public:
  void Add(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    for (std::size_t i = 0; i < size; ++i) {
      value_ = (value_ ^ bytes[i]) * 0x100000001B3u;
    }
  }
  void Add(std::uint32_t word) { Add(&word, sizeof word); }
  std::uint64_t Value() const { return value_; }

 private:
  std::uint64_t value_ = 0xCBF29CE484222325u;
};

std::vector<Bytes> ReadSamples() {
  std::vector<std::filesystem::path> paths;
  for (const auto& entry : std::filesystem::directory_iterator(PRNSTAT_SAMPLES_DIR)) {
    const auto extension = entry.path().extension();
    if (extension == ".zkr" || extension == ".packet") paths.push_back(entry.path());
  }
  std::sort(paths.begin(), paths.end());
  std::vector<Bytes> samples;
  for (const auto& path : paths) {
    std::ifstream stream(path, std::ios::binary);
    samples.emplace_back(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
  }
  return samples;
}

// One reply: a sample with a few random changes, or (one in eight) random bytes.
Bytes MakeReply(const std::vector<Bytes>& samples, Numbers& numbers) {
  if (numbers.Below(8) == 0) {
    Bytes reply(numbers.Below(400));
    for (auto& byte : reply) byte = static_cast<std::uint8_t>(numbers.Next());
    return reply;
  }
  Bytes reply = samples[numbers.Below(samples.size())];
  // Mostly bytes changed in place, which keep a reply's shape; now and then
  // one inserted or removed, or the reply cut short.
  const std::size_t changes = 1 + numbers.Below(3);
  for (std::size_t i = 0; i < changes && !reply.empty(); ++i) {
    const std::size_t at = numbers.Below(reply.size());
    const auto value = static_cast<std::uint8_t>(numbers.Next());
    switch (numbers.Below(8)) {
      case 0:
      case 1:
      case 2:
        reply[at] = value;
        break;
      case 3:
      case 4:
      case 5:
        reply[at] = static_cast<std::uint8_t>(reply[at] ^ (1u << numbers.Below(8)));
        break;
      case 6:
        reply.insert(reply.begin() + static_cast<std::ptrdiff_t>(at), value);
        break;
      default:
        if (numbers.Below(2) == 0) {
          reply.erase(reply.begin() + static_cast<std::ptrdiff_t>(at));
        } else {
          reply.resize(at);
        }
        break;
    }
  }
  return reply;
}

struct Counts {
  std::uint32_t a, b, c;
};
constexpr Counts kCounts[] = {{4, 1, 6}, {0, 0, 0}, {4, 50, 6}, {1, 0, 21}};
constexpr std::size_t kPointerFields[] = {
    offsetof(StatusInfo, detail), offsetof(StatusInfo, name), offsetof(StatusInfo, itemsA),
    offsetof(StatusInfo, itemsB), offsetof(StatusInfo, itemsC)};

}  // namespace

int main(int argc, char** argv) {
  const unsigned long count = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 500000ul;
  const prnstat::test::LoadedModule module(PRNSTAT_MODULE_PATH);
  prnstat::test::Exports exports;
  if (!module.Loaded() || !prnstat::test::FindExports(module, exports).empty()) {
    std::printf("cannot load %s: %s\n", PRNSTAT_MODULE_PATH, module.Error().c_str());
    return 1;
  }
  const std::vector<Bytes> samples = ReadSamples();
  if (samples.empty()) {
    std::printf("no samples in %s\n", PRNSTAT_SAMPLES_DIR);
    return 1;
  }
  Numbers numbers;
  Digest digest;
  unsigned long records = 0;
  for (unsigned long i = 0; i < count; ++i) {
    const Counts& counts = kCounts[i % std::size(kCounts)];
    exports.SetBaseInfo(counts.a, counts.b, counts.c);
    const Bytes reply = MakeReply(samples, numbers);
    for (const std::uint32_t form : {PRNSTAT_FORM_ZKR, PRNSTAT_FORM_PACKET}) {
      StatusInfo* record = nullptr;
      const std::int32_t result = exports.CreateStatusInfo(
          &record, reply.data(), static_cast<std::uint32_t>(reply.size()), 0, form);
      digest.Add(static_cast<std::uint32_t>(result));
      if (record == nullptr) continue;
      ++records;
      Bytes block(reinterpret_cast<const std::uint8_t*>(record),
                  reinterpret_cast<const std::uint8_t*>(record) + record->infoSize);
      const auto base = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(record));
      for (const std::size_t field : kPointerFields) {
        std::uint32_t address = 0;
        std::memcpy(&address, &block[field], sizeof address);
        const std::uint32_t offset = address - base;
        if (offset > record->infoSize) {
          std::printf("reply %lu: the pointer field at %zu leaves its block\n", i, field);
          return 1;
        }
        std::memcpy(&block[field], &offset, sizeof offset);
      }
      digest.Add(block.data(), block.size());
      exports.DeleteStatusInfo(record);
    }
  }
  std::printf("digest %016" PRIx64 " over %lu replies, %lu records\n", digest.Value(), count,
              records);
  return 0;
}
