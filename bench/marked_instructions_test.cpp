// The marker plugin (marked_instructions.cpp) under qemu-x86_64, on programs
// whose windows hold a known number of instructions
// (marked_instructions_cases.cpp): its count must be exact, since the DLL's
// instructions per operation rest on it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace {

struct Case {
  const char* name;
  const char* expected;  // the line the plugin appends; empty where it writes nothing
};

// A case's name as a test name: dashes to underscores.
std::string CaseName(const ::testing::TestParamInfo<Case>& param_info) {
  std::string name = param_info.param.name;
  for (char& c : name) {
    if (c == '-') c = '_';
  }
  return name;
}

class MarkedInstructionsTest : public ::testing::TestWithParam<Case> {};

TEST_P(MarkedInstructionsTest, CountsExactlyWhatTheWindowsHold) {
  const std::string out = ::testing::TempDir() + "marked_instructions_" + GetParam().name;
  // The plugin opens its file for appending, so a line left by an earlier run would join this
  // one's.
  std::remove(out.c_str());
  const std::string command = std::string("QEMU_PLUGIN='file=") + PRNSTAT_MARKED_PLUGIN +
                              ",out=" + out + "' qemu-x86_64 '" + PRNSTAT_MARKED_CASES + "' " +
                              GetParam().name;
  // The program of cases returns 2 for a name it does not know, so a misspelt case stops here.
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  std::ifstream written(out);
  // A missing file reads as empty text, which is what never-closed expects: the plugin returns
  // before opening the file when no window closed.
  const std::string text{std::istreambuf_iterator<char>(written), {}};
  EXPECT_EQ(text, GetParam().expected);
  std::remove(out.c_str());
}

INSTANTIATE_TEST_SUITE_P(KnownCounts, MarkedInstructionsTest,
                         ::testing::Values(Case{"one-block", "instructions 10 windows 1\n"},
                                           Case{"markers-first", "instructions 6 windows 1\n"},
                                           Case{"markers-last", "instructions 515 windows 1\n"},
                                           Case{"loop", "instructions 3001 windows 1\n"},
                                           Case{"many-windows", "instructions 300 windows 100\n"},
                                           Case{"stop-then-start", "instructions 9 windows 2\n"},
                                           Case{"two-threads", "instructions 12002 windows 2\n"},
                                           Case{"thread-ends-in-window",
                                                "instructions 10 windows 1\n"},
                                           Case{"never-closed", ""}),
                         CaseName);

// With trace=, the instructions of each window as their bytes, in the order
// they ran, the markers left out: a window that jumps from block to block,
// then a second window begun in the block that closed the first; and a rep
// movsb once, whatever number of steps qemu ran it in.
class MarkedInstructionsTraceTest : public ::testing::TestWithParam<Case> {};

TEST_P(MarkedInstructionsTraceTest, ListsEachWindowsInstructionsInOrder) {
  const std::string out = ::testing::TempDir() + "marked_trace_counts_" + GetParam().name;
  const std::string trace = ::testing::TempDir() + "marked_trace_" + GetParam().name;
  std::remove(out.c_str());
  std::remove(trace.c_str());
  const std::string command = std::string("QEMU_PLUGIN='file=") + PRNSTAT_MARKED_PLUGIN +
                              ",out=" + out + ",trace=" + trace + "' qemu-x86_64 '" +
                              PRNSTAT_MARKED_CASES + "' " + GetParam().name;
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  std::ifstream written(trace);
  const std::string text{std::istreambuf_iterator<char>(written), {}};
  EXPECT_EQ(text, GetParam().expected);
  std::remove(out.c_str());
  std::remove(trace.c_str());
}

INSTANTIATE_TEST_SUITE_P(KnownTraces, MarkedInstructionsTraceTest,
                         ::testing::Values(Case{"stop-then-start",
                                                "0x90\n0xeb 0x00\n0x90\n0x90\nwindow\n"
                                                "0x90\n0x90\n0x90\n0x90\n0xeb 0x00\nwindow\n"},
                                           Case{"rep-string",
                                                "0xb9 0x10 0x00 0x00 0x00\n0xf3 0xa4\n0x90\n"
                                                "window\n"}),
                         CaseName);

}  // namespace
