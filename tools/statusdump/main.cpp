// statusdump: shows what the module makes of captured status replies, and
// the model's tables. Uses the module only through its exports.
//
//   statusdump decode [--hex] [--form zkr|packet] [--counts A,B,C] [--json] FILE...
//   statusdump explain [--hex] [--form zkr|packet] [--counts A,B,C] [--json] FILE
//   statusdump explain --html [--hex] [--form zkr|packet] [--counts A,B,C] FILE...
//   statusdump tables [--json]
//   statusdump --version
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
#include <utility>
#include <vector>

#include <CLI/CLI.hpp>

#include "byte_text.h"
#include "explain.h"
#include "html.h"
#include "module_record.h"
#include "names.h"
#include "record_json.h"
#include "render.h"
#include "reply_input.h"
#include "tables_json.h"
#include "version_info.h"

namespace {

using statusdump::Counts;
using statusdump::Form;
using statusdump::Json;

constexpr int kAllDecoded = 0;
constexpr int kNotDecoded = 1;
constexpr int kUsageError = 2;

void Complain(const std::string& file, const std::string& message) {
  std::cerr << "statusdump: " << file << ": " << message << "\n";
}

// What decode and explain are told.
struct ReplyOptions {
  std::vector<std::string> files;  // explain: one, but for --html
  bool hex = false;
  bool json = false;
  bool html = false;         // explain only
  std::optional<Form> form;  // detected from each reply when not given
  Counts counts = statusdump::kCountsForBothForms;
};

// One reply's bytes and form, or the exit status that says why not (after
// saying so on standard error).
struct LoadedReply {
  std::vector<std::uint8_t> bytes;
  Form form = Form::kZkr;
  int status = kAllDecoded;
};

LoadedReply LoadReply(const std::string& file, bool hex, std::optional<Form> forcedForm) {
  LoadedReply loaded;
  auto bytes = statusdump::ReadInput(file);
  if (!bytes) {
    Complain(file, "cannot read the file");
    loaded.status = kUsageError;
    return loaded;
  }
  if (hex) {
    std::string error;
    bytes = statusdump::ParseHexText(*bytes, error);
    if (!bytes) {
      Complain(file, error);
      loaded.status = kNotDecoded;
      return loaded;
    }
  }
  const auto form = forcedForm ? forcedForm : statusdump::DetectForm(*bytes);
  if (!form) {
    Complain(file, bytes->empty()
                       ? "empty reply"
                       : "unknown form: neither \"" + std::string(statusdump::kZkrMark) +
                             "\" text nor a packet starting with 0x" +
                             statusdump::HexByte(statusdump::kPacketSignature.front().value) +
                             " (use --form)");
    loaded.status = kNotDecoded;
    return loaded;
  }
  loaded.bytes = std::move(*bytes);
  loaded.form = *form;
  return loaded;
}

void ComplainAboutResult(const std::string& file, std::int32_t result) {
  Complain(file, std::string(statusdump::ResultName(result)) + " (" + std::to_string(result) +
                     "): " + statusdump::ResultMeaning(result));
}

int DecodeCommand(const ReplyOptions& options) {
  int status = kAllDecoded;
  Json files = Json::array();
  for (const std::string& file : options.files) {
    const LoadedReply reply = LoadReply(file, options.hex, options.form);
    if (reply.status != kAllDecoded) {
      status = std::max(status, reply.status);
      continue;
    }
    Json decoded = statusdump::DecodeDocument(reply.bytes, reply.form, options.counts);
    const auto result = decoded["result"]["code"].get<std::int32_t>();
    if (result != RESULT_OK) {
      ComplainAboutResult(file, result);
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

// The explain document of one loaded reply, under the name of its file.
Json Explained(const std::string& file, const LoadedReply& reply, const Counts& counts) {
  Json explained = {{"file", file}};
  explained.update(statusdump::ExplainReply(reply.bytes, reply.form, counts));
  return explained;
}

// The status of an explained reply: a refused one is said on standard error.
int ExplainedStatus(const std::string& file, const Json& explained) {
  const auto result = explained["result"]["code"].get<std::int32_t>();
  if (result == RESULT_OK) return kAllDecoded;
  ComplainAboutResult(file, result);
  return kNotDecoded;
}

int ExplainCommand(const ReplyOptions& options) {
  const std::string& file = options.files.front();
  const LoadedReply reply = LoadReply(file, options.hex, options.form);
  if (reply.status != kAllDecoded) return reply.status;
  Json explained = Explained(file, reply, options.counts);
  const int status = ExplainedStatus(file, explained);
  if (options.json) {
    // Where the bytes land; the record itself is decode --json's to give.
    explained.erase("record");
    std::cout << explained.dump(2) << "\n";
  } else {
    std::cout << statusdump::RenderExplained(explained);
  }
  return status;
}

// One page for every reply that could be read; a refused reply has its page
// too.
int ExplainPageCommand(const ReplyOptions& options) {
  int status = kAllDecoded;
  std::vector<statusdump::PageReply> pages;
  for (const std::string& file : options.files) {
    LoadedReply reply = LoadReply(file, options.hex, options.form);
    if (reply.status != kAllDecoded) {
      status = std::max(status, reply.status);
      continue;
    }
    Json explained = Explained(file, reply, options.counts);
    status = std::max(status, ExplainedStatus(file, explained));
    pages.push_back({std::move(explained), std::move(reply.bytes)});
  }
  if (!pages.empty()) std::cout << statusdump::RenderHtml(pages);
  return status;
}

// --form and --counts, as decode and explain both take them.
void AddFormAndCounts(CLI::App& command, std::optional<Form>& form, Counts& counts) {
  const std::map<std::string, Form> forms{{"zkr", Form::kZkr}, {"packet", Form::kPacket}};
  command.add_option("--form", form, "Reply form instead of detecting it")
      ->transform(CLI::CheckedTransformer(forms))
      // Added last, so run first (transform() puts each new one in front): the
      // names alone, not the enum's numbers that the transformer also passes.
      ->transform(CLI::IsMember({"zkr", "packet"}))
      ->option_text("zkr|packet");
  command.add_option("--counts", counts, "Item counts A,B,C")
      ->delimiter(',')
      ->type_name("A,B,C")
      ->capture_default_str();
}

int Run(int argc, char** argv) {
  CLI::App app{"Shows what the printer status module makes of captured replies."};
  app.require_subcommand(1);
  app.set_version_flag(
      "--version", [] { return statusdump::VersionText(); },
      "Show the tool's and the module's versions");
  // Options start with '-' on every platform, so that a path such as /tmp/x
  // (as a Windows program sees a Unix path under Wine) is never taken for one.
  app.allow_windows_style_options(false);

  ReplyOptions decode;
  CLI::App* decodeCommand = app.add_subcommand("decode", "Decode captured replies");
  decodeCommand->add_option("files", decode.files, "Reply files, - for standard input")->required();
  decodeCommand->add_flag("--hex", decode.hex, "Files hold hex text of the reply bytes");
  AddFormAndCounts(*decodeCommand, decode.form, decode.counts);
  decodeCommand->add_flag("--json", decode.json, "One JSON document for the run");

  ReplyOptions explain;
  CLI::App* explainCommand = app.add_subcommand(
      "explain", "Show where each run of bytes of one reply lands in the record");
  explainCommand
      ->add_option("file", explain.files, "Reply file (files with --html), - for standard input")
      ->required();
  explainCommand->add_flag("--hex", explain.hex, "The file holds hex text of the reply bytes");
  AddFormAndCounts(*explainCommand, explain.form, explain.counts);
  CLI::Option* explainJson = explainCommand->add_flag("--json", explain.json, "As a JSON document");
  explainCommand
      ->add_flag("--html", explain.html,
                 "As one HTML page for one or more replies (standard output)")
      ->excludes(explainJson);

  bool tablesJson = false;
  CLI::App* tablesCommand = app.add_subcommand("tables", "Show the model tables");
  tablesCommand->add_flag("--json", tablesJson, "As a JSON document");

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    const int code = app.exit(error);
    return code == 0 ? 0 : kUsageError;
  }
  if (*decodeCommand) return DecodeCommand(decode);
  if (*explainCommand) {
    if (explain.html) return ExplainPageCommand(explain);
    if (explain.files.size() != 1) {
      std::cerr << "statusdump: explain: one file (more with --html)\n";
      return kUsageError;
    }
    return ExplainCommand(explain);
  }
  const Json tables = statusdump::TablesJson();
  std::cout << (tablesJson ? tables.dump(2) + "\n" : statusdump::RenderTables(tables));
  return kAllDecoded;
}

}  // namespace

// Nothing escapes main: any failure is a message and exit status 1.
int main(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (const std::exception& error) {
    std::cerr << "statusdump: " << error.what() << "\n";
  } catch (...) {
    std::cerr << "statusdump: unexpected failure\n";
  }
  return kNotDecoded;
}
