// statusdump: shows what the module makes of captured status replies, and
// the model's tables. Uses the module only through its exports.
//
//   statusdump decode [--hex] [--form zkr|packet] [--counts A,B,C] [--json] FILE...
//   statusdump tables [--json]
//
// Exit status: 0 when every reply decoded, 1 when one did not, 2 for a usage
// error (unknown option, missing file).
#include <algorithm>
#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "names.h"
#include "report.h"

namespace {

using statusdump::Form;
using statusdump::Json;

constexpr int kAllDecoded = 0;
constexpr int kNotDecoded = 1;
constexpr int kUsageError = 2;

const char* Reason(std::int32_t result) {
  switch (result) {
    case ERR_BAD_SIZE:
      return "the reply is shorter than its form needs (zkr 245, packet 251 bytes)";
    case ERR_BAD_REPLY:
      return "malformed: no ZKR prefix or packet signature, or an invalid digit pair";
    case ERR_UNEXPECTED_REPLY:
      return "a ZKR reply of another kind (first byte not 0x51)";
    case ERR_BAD_PARAM:
      return "status code 0, or item counts beyond what the reply carries";
    case ERR_FAILED:
      return "status code 16 without detail state 2";
    case ERR_NO_MEMORY:
      return "out of memory";
    default:
      return "unexpected result";
  }
}

void Complain(const std::string& file, const std::string& message) {
  std::cerr << "statusdump: " << file << ": " << message << "\n";
}

struct DecodeOptions {
  std::vector<std::string> files;
  bool hex = false;
  bool json = false;
  std::string form;
  std::string counts = "4,1,6";
};

bool ParseCounts(const std::string& text, std::uint32_t (&counts)[3]) {
  std::istringstream in(text);
  char comma1 = 0, comma2 = 0;
  long long a = -1, b = -1, c = -1;
  if (!(in >> a >> comma1 >> b >> comma2 >> c) || comma1 != ',' || comma2 != ',' ||
      !(in >> std::ws).eof()) {
    return false;
  }
  for (const long long value : {a, b, c}) {
    if (value < 0 || value > 0xFFFFFFFFll) return false;
  }
  counts[0] = static_cast<std::uint32_t>(a);
  counts[1] = static_cast<std::uint32_t>(b);
  counts[2] = static_cast<std::uint32_t>(c);
  return true;
}

int Decode(const DecodeOptions& options) {
  std::uint32_t counts[3];
  if (!ParseCounts(options.counts, counts)) {
    std::cerr << "statusdump: --counts takes three numbers, such as 4,1,6\n";
    return kUsageError;
  }
  int status = kAllDecoded;
  Json files = Json::array();
  for (const std::string& file : options.files) {
    auto bytes = statusdump::ReadInput(file);
    if (!bytes) {
      Complain(file, "cannot read the file");
      status = std::max(status, kUsageError);
      continue;
    }
    if (options.hex) {
      std::string error;
      bytes = statusdump::ParseHexText(*bytes, error);
      if (!bytes) {
        Complain(file, error);
        status = std::max(status, kNotDecoded);
        continue;
      }
    }
    auto form = options.form.empty()
                    ? statusdump::DetectForm(*bytes)
                    : std::optional(options.form == "zkr" ? Form::kZkr : Form::kPacket);
    if (!form) {
      Complain(file, bytes->empty() ? "empty reply"
                                    : "unknown form: neither \"@ZKR\" text nor a packet starting "
                                      "with 0xFF (use --form)");
      status = std::max(status, kNotDecoded);
      continue;
    }
    Json decoded = statusdump::DecodeReply(*bytes, *form, counts[0], counts[1], counts[2]);
    const auto result = decoded["result"]["code"].get<std::int32_t>();
    if (result != RESULT_OK) {
      Complain(file, std::string(statusdump::ResultName(result)) + " (" + std::to_string(result) +
                         "): " + Reason(result));
      status = std::max(status, kNotDecoded);
    }
    if (options.json) {
      Json entry = {{"file", file}};
      entry.update(decoded);
      files.push_back(entry);
    } else {
      std::cout << statusdump::RenderDecoded(file, decoded);
    }
  }
  if (options.json) std::cout << Json{{"files", files}}.dump(2) << "\n";
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Shows what the printer status module makes of captured replies."};
  app.require_subcommand(1);
  // Options start with '-' on every platform, so that a path such as /tmp/x
  // (as a Windows program sees a Unix path under Wine) is never taken for one.
  app.allow_windows_style_options(false);

  DecodeOptions decode;
  CLI::App* decodeCommand = app.add_subcommand("decode", "Decode captured replies");
  decodeCommand->add_option("files", decode.files, "Reply files, - for standard input")->required();
  decodeCommand->add_flag("--hex", decode.hex, "Files hold hex text of the reply bytes");
  decodeCommand->add_option("--form", decode.form, "Reply form instead of detecting it")
      ->check(CLI::IsMember({"zkr", "packet"}));
  decodeCommand->add_option("--counts", decode.counts, "Item counts A,B,C")->capture_default_str();
  decodeCommand->add_flag("--json", decode.json, "One JSON document for the run");

  bool tablesJson = false;
  CLI::App* tablesCommand = app.add_subcommand("tables", "Show the model tables");
  tablesCommand->add_flag("--json", tablesJson, "As a JSON document");

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    const int code = app.exit(error);
    return code == 0 ? 0 : kUsageError;
  }
  try {
    if (*decodeCommand) return Decode(decode);
    const Json tables = statusdump::TablesJson();
    std::cout << (tablesJson ? tables.dump(2) + "\n" : statusdump::RenderTables(tables));
    return kAllDecoded;
  } catch (const std::exception& error) {
    std::cerr << "statusdump: " << error.what() << "\n";
    return kNotDecoded;
  }
}
