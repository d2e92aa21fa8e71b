/*
 * Builds the multi-line text for the version report. VersionText prints the header's version
 * string, then one entry per element of OrvVersionsJson, then the line from ModuleFileVersion.
 * That helper has two builds: on Windows it reads the loaded DLL's version resource, elsewhere it
 * falls back to the compiled-in header version.
 */
#include "version_info.h"

#include <cstdint>
#include <sstream>

#include "byte_text.h"
#include "prnstat.h"
#include "tables_json.h"

#if defined(_WIN32)
#if !defined(WIN32_LEAN_AND_MEAN)
#define WIN32_LEAN_AND_MEAN
#endif
#if !defined(NOMINMAX)
#define NOMINMAX
#endif
#include <windows.h>

#include <array>
#include <vector>
#endif

namespace statusdump {
namespace {

#if defined(_WIN32)
// The file version in the version resource of the prnstat.dll this program
// loaded.
std::string ModuleFileVersion() {
  // This takes no reference on the module, so there is no FreeLibrary to pair with it.
  HMODULE module = GetModuleHandleA("prnstat.dll");
  if (module == nullptr) return "prnstat.dll: not loaded";
  std::array<char, MAX_PATH> path{};
  const DWORD length = GetModuleFileNameA(module, path.data(), static_cast<DWORD>(path.size()));
  // A truncated path is reported as a length equal to the buffer size, so that counts as failure
  // too.
  if (length == 0 || length >= path.size()) return "prnstat.dll: its file name is not known";
  const std::string file(path.data(), length);
  DWORD unused = 0;
  const DWORD size = GetFileVersionInfoSizeA(file.c_str(), &unused);
  std::vector<char> data(size);
  VS_FIXEDFILEINFO* info = nullptr;
  UINT infoSize = 0;
  // The size test comes first so that no call gets an empty buffer. On success info points into
  // data, which must outlive its use.
  if (size == 0 || GetFileVersionInfoA(file.c_str(), 0, size, data.data()) == 0 ||
      VerQueryValueA(data.data(), "\\", reinterpret_cast<void**>(&info), &infoSize) == 0 ||
      info == nullptr || infoSize < sizeof(VS_FIXEDFILEINFO)) {
    return "prnstat.dll file version: none (no version resource in " + file + ")";
  }
  std::ostringstream out;
  // Each DWORD packs two 16-bit parts, high word first: 0x00020005 prints as 2.5.
  out << "prnstat.dll file version " << HIWORD(info->dwFileVersionMS) << "."
      << LOWORD(info->dwFileVersionMS) << "." << HIWORD(info->dwFileVersionLS) << "."
      << LOWORD(info->dwFileVersionLS) << " (" << file << ")";
  return out.str();
}
#else
std::string ModuleFileVersion() {
  return std::string(
             "module file version: none (a Linux shared object has no version "
             "resource); header version ") +
         PRNSTAT_VERSION_STRING;
}
#endif

}  // namespace

std::string VersionText() {
  std::ostringstream out;
  out << "statusdump " << PRNSTAT_VERSION_STRING << "\n";
  out << "GetOrvVersion:";
  for (const Json& version : OrvVersionsJson()) {
    out << "  type " << version["versionType"] << " ";
    // An entry without a text key must hold a number.
    if (version.contains("text")) {
      out << "\"" << version["text"].get<std::string>() << "\"";
    } else {
      out << HexNumber(version["number"].get<std::uint32_t>(), 0);
    }
  }
  out << "\n" << ModuleFileVersion() << "\n";
  return out.str();
}

}  // namespace statusdump
