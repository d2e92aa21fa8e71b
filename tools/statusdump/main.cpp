// statusdump: shows what the module makes of captured status replies, and
// the model's tables. Uses the module only through its exports.
//
//   statusdump decode [--hex] [--form zkr|packet] [--counts A,B,C] [--json] FILE...
//   statusdump tables [--json]
//
// Exit status: 0 when every reply decoded, 1 when one did not, 2 for a usage
// error (unknown option, missing file).
#include <algorithm>
#include <array>
#include <cstdint>
#include <iostream>
#include <map>
#include <optional>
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

void Complain(const std::string& file, const std::string& message) {
  std::cerr << "statusdump: " << file << ": " << message << "\n";
}

struct DecodeOptions {
  std::vector<std::string> files;
  bool hex = false;
  bool json = false;
  std::optional<Form> form;  // detected from each reply when not given
  std::array<std::uint32_t, 3> counts{4, 1, 6};
};

int Decode(const DecodeOptions& options) {
  const auto& counts = options.counts;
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
    const auto form = options.form ? options.form : statusdump::DetectForm(*bytes);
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
                         "): " + statusdump::ResultMeaning(result));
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
  const std::map<std::string, Form> forms{{"zkr", Form::kZkr}, {"packet", Form::kPacket}};
  decodeCommand->add_option("--form", decode.form, "Reply form instead of detecting it")
      ->transform(CLI::CheckedTransformer(forms))
      // Added last, so run first (transform() puts each new one in front): the
      // names alone, not the enum's numbers that the transformer also passes.
      ->transform(CLI::IsMember({"zkr", "packet"}))
      ->option_text("zkr|packet");
  decodeCommand->add_option("--counts", decode.counts, "Item counts A,B,C")
      ->delimiter(',')
      ->type_name("A,B,C")
      ->capture_default_str();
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
