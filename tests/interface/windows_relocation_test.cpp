// prnstat.dll loaded away from its preferred base: every sample decodes as
// it does at that base, and the table rows point into the image where it was
// loaded.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "interface/windows_loader.h"
#include "prnstat.h"
#include "support/loaded_module.h"
#include "support/module_exports.h"
#include "support/relative_block.h"

#ifndef PRNSTAT_SAMPLES_DIR
#error "PRNSTAT_SAMPLES_DIR must name the folder of sample replies"
#endif

namespace prnstat::test {
namespace {

// The module decodes the same sample replies in two loads, and the records must match. Between the
// loads the test reserves the address range named in the DLL file's header, which forces the
// second load elsewhere. ReadSamples supplies one sorted list for both passes, and DecodeAll turns
// it into comparable records. The order is strict: unload, reserve, load again, and release the
// range only after the second module is gone.
struct Sample {
  std::string name;
  Bytes reply;
  std::uint32_t form;
};

std::vector<Sample> ReadSamples() {
  std::vector<Sample> samples;
  for (const auto& entry : std::filesystem::directory_iterator(PRNSTAT_SAMPLES_DIR)) {
    const auto extension = entry.path().extension();
    if (extension != ".zkr" && extension != ".packet") continue;
    // Binary mode keeps line-end bytes in a reply from being translated.
    std::ifstream stream(entry.path(), std::ios::binary);
    samples.push_back({entry.path().filename().string(),
                       Bytes(std::istreambuf_iterator<char>(stream), {}),
                       extension == ".zkr" ? PRNSTAT_FORM_ZKR : PRNSTAT_FORM_PACKET});
  }
  std::sort(samples.begin(), samples.end(),
            [](const Sample& a, const Sample& b) { return a.name < b.name; });
  return samples;
}

// Every sample decoded through `exports`, each record as RelativeBlock gives it.
std::vector<std::vector<std::uint8_t>> DecodeAll(const Exports& exports,
                                                 const std::vector<Sample>& samples) {
  std::vector<std::vector<std::uint8_t>> records;
  // A fresh load has no counts, so each pass sets the same ones before decoding.
  EXPECT_EQ(exports.SetBaseInfo(4, 1, 6), RESULT_OK);
  for (const auto& sample : samples) {
    StatusInfo* record = nullptr;
    EXPECT_EQ(exports.CreateStatusInfo(&record, sample.reply.data(), Length(sample.reply), 0,
                                       sample.form),
              RESULT_OK)
        << sample.name;
    // A sample without a record is left out, which shortens the list; the expectation above has
    // already reported it by name.
    if (record == nullptr) continue;
    records.push_back(RelativeBlock(*record));
    EXPECT_EQ(exports.DeleteStatusInfo(record), RESULT_OK);
  }
  return records;
}

// The image base and size the DLL file asks for.
struct PreferredImage {
  std::uintptr_t base;
  std::uint32_t size;
};
// Reads the file rather than the mapped header, since the loader can change the base recorded in
// memory. Failures use EXPECT and an empty result because ASSERT needs a void function; the caller
// then stops on the zero base.
PreferredImage ReadPreferredImage(HMODULE module) {
  char path[MAX_PATH] = {};
  EXPECT_NE(GetModuleFileNameA(module, path, MAX_PATH), 0u);
  std::ifstream stream(path, std::ios::binary);
  const Bytes file(std::istreambuf_iterator<char>(stream), {});
  IMAGE_DOS_HEADER dos{};
  IMAGE_NT_HEADERS nt{};  // the header of this process's own kind, PE32 or PE32+
  EXPECT_GE(file.size(), sizeof dos);
  if (file.size() < sizeof dos) return {};
  std::memcpy(&dos, file.data(), sizeof dos);
  // The NT headers start at e_lfanew, so the file must reach past their end: with an offset of 128
  // and PE32 headers of 248 bytes, at least 376 bytes.
  EXPECT_GE(file.size(), static_cast<std::size_t>(dos.e_lfanew) + sizeof nt);
  if (file.size() < static_cast<std::size_t>(dos.e_lfanew) + sizeof nt) return {};
  std::memcpy(&nt, file.data() + dos.e_lfanew, sizeof nt);
  return {nt.OptionalHeader.ImageBase, nt.OptionalHeader.SizeOfImage};
}

TEST(WindowsLoaderTest, DecodesEverySampleAlikeWhenLoadedAwayFromItsPreferredBase) {
  const std::vector<Sample> samples = ReadSamples();
  // Without a minimum, an empty folder would compare two empty lists and pass.
  ASSERT_GE(samples.size(), 6u) << "samples missing from " << PRNSTAT_SAMPLES_DIR;
  PreferredImage preferred{};
  std::vector<std::vector<std::uint8_t>> expected;
  {
    const LoadedModule library(PRNSTAT_MODULE_PATH);
    ASSERT_TRUE(library.Loaded()) << library.Error();
    Exports exports;
    ASSERT_EQ(FindExports(library, exports), "");
    preferred = ReadPreferredImage(Module(library));
    ASSERT_NE(preferred.base, 0u);
    expected = DecodeAll(exports, samples);
  }
  ASSERT_EQ(GetModuleHandleA(PRNSTAT_MODULE_PATH), nullptr);
  // Reserving takes the addresses without committing memory, which is enough to keep the loader
  // from mapping an image there.
  void* reserved = VirtualAlloc(reinterpret_cast<void*>(preferred.base), preferred.size,
                                MEM_RESERVE, PAGE_NOACCESS);
  ASSERT_EQ(reserved, reinterpret_cast<void*>(preferred.base))
      << "cannot reserve the preferred base";
  {
    const LoadedModule library(PRNSTAT_MODULE_PATH);
    ASSERT_TRUE(library.Loaded()) << library.Error();
    Exports exports;
    ASSERT_EQ(FindExports(library, exports), "");
    const auto base = reinterpret_cast<std::uintptr_t>(library.Handle());
    ASSERT_NE(base, preferred.base) << "the module was not relocated";
    EXPECT_EQ(DecodeAll(exports, samples), expected);
    // Table rows point into the image where it was loaded.
    DependTableInfo infos[9] = {};
    // The size is passed in bytes for the whole array, and the result must be nine, so the loop
    // below reads only filled entries.
    ASSERT_EQ(exports.GetDependTableInfo(-1, infos, sizeof infos, nullptr), 9);
    for (const auto& info : infos) {
      const auto rows =
          reinterpret_cast<std::uintptr_t>(PRNSTAT_ADDRESS(info.rows, library.Handle()));
      EXPECT_GE(rows, base) << "table " << info.tableId;
      // The image covers base up to, but not including, base + size: a size of 0x5000 at 0x20000
      // ends at 0x24FFF. A row address left at the preferred base would fall in the reserved range
      // and fail here.
      EXPECT_LT(rows, base + preferred.size) << "table " << info.tableId;
    }
  }
  // MEM_RELEASE requires a size of 0 and frees the whole reservation.
  VirtualFree(reserved, 0, MEM_RELEASE);
}

}  // namespace
}  // namespace prnstat::test
