// A Windows debugger's view of prnstat.dll: dbghelp, the library that
// debuggers and crash-dump tools use, finds prnstat.pdb beside the loaded
// DLL by the name in its debug directory and names the module's functions,
// with their source files and lines, at addresses inside the module.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
// After windows.h, whose types it uses.
#include <dbghelp.h>

#include <array>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "prnstat_export_rows.h"

#if !defined(PRNSTAT_MODULE_PATH) || !defined(PRNSTAT_SOURCE_DIR)
#error "PRNSTAT_MODULE_PATH and PRNSTAT_SOURCE_DIR must be defined"
#endif

namespace prnstat::test {
namespace {

struct Export {
  const char* name;
  int argumentBytes;
};
#define PRNSTAT_EXPORT_ENTRY(name, ordinal, bytes) Export{#name, bytes},
constexpr std::array kExports{PRNSTAT_EXPORTS(PRNSTAT_EXPORT_ENTRY)};
#undef PRNSTAT_EXPORT_ENTRY

// What dbghelp says of one address.
struct Symbolised {
  std::string name;
  DWORD64 displacement = 0;
  std::string file;  // as the PDB names it
  DWORD line = 0;
};

// The module loaded and dbghelp set up on this process, with the module's
// own folder (where its PDB lies) as the symbol path.
class SymbolsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    module_ = LoadLibraryA(PRNSTAT_MODULE_PATH);
    ASSERT_NE(module_, nullptr) << PRNSTAT_MODULE_PATH;
    std::array<char, MAX_PATH> path{};
    ASSERT_GT(GetModuleFileNameA(module_, path.data(), MAX_PATH), 0u);
    const std::string folder = std::filesystem::path(path.data()).parent_path().string();
    SymSetOptions(SYMOPT_LOAD_LINES | SYMOPT_FAIL_CRITICAL_ERRORS);
    ASSERT_TRUE(SymInitialize(GetCurrentProcess(), folder.c_str(), FALSE)) << GetLastError();
    const DWORD64 base = SymLoadModuleEx(GetCurrentProcess(), nullptr, path.data(), nullptr,
                                         reinterpret_cast<DWORD64>(module_), 0, nullptr, 0);
    ASSERT_EQ(base, reinterpret_cast<DWORD64>(module_)) << GetLastError();
  }
  static void TearDownTestSuite() {
    SymCleanup(GetCurrentProcess());
    if (module_ != nullptr) FreeLibrary(module_);
  }

  static Symbolised At(DWORD64 address) {
    Symbolised result;
    std::vector<std::byte> storage(sizeof(SYMBOL_INFO) + MAX_SYM_NAME);
    auto* symbol = reinterpret_cast<SYMBOL_INFO*>(storage.data());
    symbol->SizeOfStruct = sizeof(SYMBOL_INFO);
    symbol->MaxNameLen = MAX_SYM_NAME;
    if (SymFromAddr(GetCurrentProcess(), address, &result.displacement, symbol)) {
      result.name.assign(symbol->Name, symbol->NameLen);
    }
    IMAGEHLP_LINE64 line{};
    line.SizeOfStruct = sizeof line;
    DWORD column = 0;
    if (SymGetLineFromAddr64(GetCurrentProcess(), address, &column, &line)) {
      result.file = line.FileName;
      result.line = line.LineNumber;
    }
    return result;
  }

  static DWORD64 AddressOf(const char* exportName) {
    return reinterpret_cast<DWORD64>(GetProcAddress(module_, exportName));
  }

  static HMODULE module_;
};

HMODULE SymbolsTest::module_ = nullptr;

TEST_F(SymbolsTest, TheModulesSymbolsAreTheProgramDatabase) {
  IMAGEHLP_MODULE64 info{};
  info.SizeOfStruct = sizeof info;
  ASSERT_TRUE(SymGetModuleInfo64(GetCurrentProcess(), reinterpret_cast<DWORD64>(module_), &info));
  EXPECT_EQ(info.SymType, SymPdb) << "symbols of type " << info.SymType;
  // Found beside the DLL, by the file name the image gives.
  EXPECT_EQ(std::filesystem::path(info.LoadedPdbName).filename().string(), "prnstat.pdb")
      << info.LoadedPdbName;
  EXPECT_TRUE(info.LineNumbers);
}

TEST_F(SymbolsTest, EachExportIsNamedWithItsSourceFileAndLine) {
  for (const Export& entry : kExports) {
    SCOPED_TRACE(entry.name);
    const DWORD64 address = AddressOf(entry.name);
    ASSERT_NE(address, 0u);
    // The function by the name the source gives it, or by its stdcall name.
    const std::string decorated =
        std::string("_") + entry.name + "@" + std::to_string(entry.argumentBytes);
    for (const DWORD64 offset : {0, 1}) {  // its first byte, and one inside
      const Symbolised seen = At(address + offset);
      EXPECT_TRUE(seen.name == entry.name || seen.name == decorated) << seen.name;
      EXPECT_EQ(seen.displacement, static_cast<DWORD64>(offset));
    }
    // A line of a file of the module's sources. The PDB names it relative to
    // the repository (check_symbols.py holds that); dbghelp may show it
    // resolved against a folder of its own choosing.
    const Symbolised first = At(address);
    std::string file = first.file;
    for (char& c : file) c = c == '\\' ? '/' : c;
    const std::size_t sources = file.rfind("src/");
    ASSERT_NE(sources, std::string::npos) << file;
    ASSERT_TRUE(sources == 0 || file[sources - 1] == '/') << file;
    file.erase(0, sources);
    std::ifstream source(std::filesystem::path(PRNSTAT_SOURCE_DIR) / file);
    ASSERT_TRUE(source.good()) << file << " is not a source file of the module";
    std::string text;
    DWORD lines = 0;
    while (std::getline(source, text)) ++lines;
    EXPECT_GT(first.line, 0u);
    EXPECT_LE(first.line, lines) << file;
  }
}

}  // namespace
}  // namespace prnstat::test
