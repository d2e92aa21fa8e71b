/*
 * Runs the current gtest case again in a child process, keeps the lines that follow the start
 * line, and cuts lines down to gists that can be compared. RunCurrentTestInChild adds a variable
 * to the child's environment, and InChild looks for that same variable. OnFirstLine receives the
 * platform hook's lines in Notice through one static pointer, so only one instance may live at a
 * time.
 */
#include "checked/child_lines.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <regex>

#include <gtest/gtest.h>

namespace prnstat::test {
namespace {

constexpr const char* kChildVariable = "PRNSTAT_MISUSE_CHILD";
constexpr std::string_view kStartLine = "prnstat-test: start";
constexpr std::string_view kModulePrefix = "prnstat: ";

}  // namespace

bool InChild() {
  return std::getenv(kChildVariable) != nullptr;
}

ChildLines RunCurrentTestInChild(const std::vector<std::string>& environment) {
  const ::testing::TestInfo& test = *::testing::UnitTest::GetInstance()->current_test_info();
  std::vector<std::string> withChild = environment;
  withChild.push_back(std::string(kChildVariable) + "=1");
  ChildLines run = RunAndCollect(
      {std::string("--gtest_filter=") + test.test_suite_name() + "." + test.name()}, withChild);
  std::vector<std::string> seen;
  bool started = false;
  for (std::string& line : run.lines) {
    if (started) seen.push_back(std::move(line));
    // The start line itself is not kept. Once started is true the comparison is skipped, so a line
    // moved from above is not read again.
    started = started || line == kStartLine;
  }
  run.lines = std::move(seen);
  return run;
}

void SendStartLine() {
  SendLine(std::string(kStartLine));
}

OnFirstLine::OnFirstLine(void (*onLine)(void*), void* context)
    : onLine_(onLine), context_(context) {
  active = this;
  InstallLineHook();
}

OnFirstLine::~OnFirstLine() {
  RemoveLineHook();
  active = nullptr;
}

void OnFirstLine::Notice(std::string_view text) {
  OnFirstLine* self = active;
  if (self != nullptr && !self->ran_ && text.starts_with(kModulePrefix)) {
    // Set before the callback runs, so a line sent by the callback's own call does not start it
    // again.
    self->ran_ = true;
    self->onLine_(self->context_);
  }
}

std::string Gist(const std::string& line) {
  static const std::regex head(R"(^prnstat: (\[[a-z-]+\]) (\w+): )");
  // The 0x form is tried first, so 0x41 stays whole instead of giving 0 and 41.
  static const std::regex number(
      R"(0x[0-9A-F]+|-?[0-9]+|'.'|\b(?:first|second|before|past|into|records?)\b)");
  std::smatch match;
  if (!std::regex_search(line, match, head)) return line;
  std::string gist = match[1].str() + " " + match[2].str() + ":";
  const std::string rest = match.suffix();
  for (auto it = std::sregex_iterator(rest.begin(), rest.end(), number);
       it != std::sregex_iterator(); ++it) {
    gist += " " + it->str();
  }
  return gist;
}

std::vector<std::string> Gists(const std::vector<std::string>& lines) {
  std::vector<std::string> gists;
  gists.reserve(lines.size());
  for (const std::string& line : lines) gists.push_back(Gist(line));
  return gists;
}

std::string Hex(const void* address) {
  char text[24];
  std::snprintf(text, sizeof text, "0x%08" PRIXPTR, reinterpret_cast<std::uintptr_t>(address));
  return text;
}

}  // namespace prnstat::test
