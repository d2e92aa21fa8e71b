// A fault inside prnstat.dll as a host's crash handler sees it. The host
// (this program, run again with --fault CASE, one fault to a process) loads
// the module and installs a vectored exception handler, which takes the
// faulting thread's context and walks its stack with dbghelp's StackWalk64
// before dbghelp has loaded any module or symbol, as a crash reporter walks a
// minidump's thread, and only then names the frames: the module's through
// prnstat.pdb, the host's through this program's own PDB. Without symbols the
// walk follows the chain of saved frame pointers, so it leaves the module and
// reaches the host's call and main only when every function of the module
// keeps ebp as its frame pointer.
//
// Each case hands CreateStatusInfo a reply whose full length it claims, laid
// so that its readable bytes end where a page the process may not read
// begins: the module faults on the first byte it reads there. One fault to
// a process: under qemu-i386 a Wine thread that went on after a fault was
// seen to run on with another thread's TEB, and its next fault went astray.
// There, too, a test program that runs more than two cases now and then
// hangs or fails in the parent; ctest runs each case in a program of its own.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
// After windows.h, whose types it uses.
#include <dbghelp.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "interface/windows_loader.h"
#include "prnstat.h"
#include "support/case_name.h"
#include "support/reply_builders.h"

namespace prnstat::test {
namespace {

PRNSTAT_PRINT_ROWS_BY_NAME

struct FaultCase {
  const char* name;
  std::uint32_t form;
  Bytes reply;
  // Bytes of the reply before the page it may not read.
  std::size_t readable;
  // The module's frames, the faulting one first, by the names the PDB gives
  // the functions that hold them (the decoders and record functions are
  // inlined into the export, the SSE2 hex decoder stays out of line).
  std::vector<std::string> moduleFrames;
};

const std::vector<FaultCase>& FaultCases() {
  static const std::vector<FaultCase> cases{
      // The prefix is compared eight bytes at a time: the second eight
      // fault.
      {"ZkrPrefix", PRNSTAT_FORM_ZKR, ZkrReply(), zkr_text::kFirstRun - 8, {"CreateStatusInfo"}},
      // The first digit run's first step of eight pairs reads 16 characters
      // from just after the kind pair.
      {"ZkrFirstDigitRun",
       PRNSTAT_FORM_ZKR,
       ZkrReply(),
       zkr_text::kFirstRun + 2 + 10,
       {"prnstat::DecodeHexRunSse2", "CreateStatusInfo"}},
      // The second run's second step (characters 16 to 31 of the run).
      {"ZkrSecondDigitRun",
       PRNSTAT_FORM_ZKR,
       ZkrReply(),
       zkr_text::kSecondRun + 20,
       {"prnstat::DecodeHexRunSse2", "CreateStatusInfo"}},
      // Signature byte 0 is read, byte 16 is not.
      {"PacketSignature", PRNSTAT_FORM_PACKET, PacketImage().Encode(), 10, {"CreateStatusInfo"}},
  };
  return cases;
}

constexpr const char* kFaultArgument = "--fault";
// The host's last line: its report is whole.
constexpr const char* kReportEnd = "end";

// Set by scripts/wine-run.sh where Wine runs under qemu-i386.
bool WineEmulated() {
  const char* emulated = std::getenv("PRNSTAT_WINE_EMULATED");
  return emulated != nullptr && *emulated != '\0';
}

// --- The host, in the child ---

// Two pages, the second one that may not be read: a reply laid so that its
// readable bytes end at the second page.
class GuardedReply {
 public:
  GuardedReply(const Bytes& reply, std::size_t readable) {
    SYSTEM_INFO system{};
    GetSystemInfo(&system);
    page_ = system.dwPageSize;
    base_ = static_cast<std::uint8_t*>(
        VirtualAlloc(nullptr, 2 * page_, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
    if (base_ == nullptr) return;
    std::memcpy(Unreadable() - readable, reply.data(), readable);
    DWORD previous = 0;
    guarded_ = VirtualProtect(Unreadable(), page_, PAGE_NOACCESS, &previous) != 0;
  }
  ~GuardedReply() {
    if (base_ != nullptr) VirtualFree(base_, 0, MEM_RELEASE);
  }
  GuardedReply(const GuardedReply&) = delete;
  GuardedReply& operator=(const GuardedReply&) = delete;

  bool Ready() const { return base_ != nullptr && guarded_; }
  std::uint8_t* Unreadable() const { return base_ + page_; }
  bool InUnreadablePage(ULONG_PTR address) const {
    const auto start = reinterpret_cast<ULONG_PTR>(Unreadable());
    return address >= start && address - start < page_;
  }

 private:
  std::size_t page_ = 0;
  std::uint8_t* base_ = nullptr;
  bool guarded_ = false;
};

// The extent of a module loaded in this process, from its image header.
struct Extent {
  DWORD64 base = 0;
  DWORD size = 0;
  bool Holds(DWORD64 address) const { return address >= base && address - base < size; }
};

Extent ExtentOf(HMODULE module) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(module);
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(bytes);
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS32*>(bytes + dos->e_lfanew);
  return {reinterpret_cast<DWORD64>(module), nt->OptionalHeader.SizeOfImage};
}

std::string PathOf(HMODULE module) {
  std::array<char, MAX_PATH> path{};
  const DWORD length = GetModuleFileNameA(module, path.data(), MAX_PATH);
  return std::string(path.data(), length);
}

// StackWalk64 reads the stack through this: the process's own memory, read
// where it lies once VirtualQuery says that it may be. dbghelp's own reader
// asks ReadProcessMemory, which Wine under qemu-i386 answers from the
// emulator's address space, not the program's.
BOOL CALLBACK ReadOwnMemory(HANDLE /*process*/, DWORD64 address, PVOID buffer, DWORD size,
                            LPDWORD read) {
  constexpr DWORD kReadable = PAGE_READONLY | PAGE_READWRITE | PAGE_WRITECOPY | PAGE_EXECUTE_READ |
                              PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY;
  const auto at = static_cast<std::uintptr_t>(address);
  MEMORY_BASIC_INFORMATION region{};
  if (at != address ||
      VirtualQuery(reinterpret_cast<const void*>(at), &region, sizeof region) == 0 ||
      region.State != MEM_COMMIT || (region.Protect & kReadable) == 0 ||
      (region.Protect & PAGE_GUARD) != 0 ||
      reinterpret_cast<std::uintptr_t>(region.BaseAddress) + region.RegionSize - at < size) {
    return FALSE;
  }
  std::memcpy(buffer, reinterpret_cast<const void*>(at), size);
  *read = size;
  return TRUE;
}

// The program counters of the faulting thread's frames, walked as a crash
// handler walks them, with nothing but what dbghelp finds without symbols.
std::vector<DWORD64> WalkStack(const CONTEXT& faulted) {
  CONTEXT context = faulted;  // StackWalk64 unwinds it frame by frame
  STACKFRAME64 frame{};
  frame.AddrPC.Offset = context.Eip;
  frame.AddrPC.Mode = AddrModeFlat;
  frame.AddrFrame.Offset = context.Ebp;
  frame.AddrFrame.Mode = AddrModeFlat;
  frame.AddrStack.Offset = context.Esp;
  frame.AddrStack.Mode = AddrModeFlat;
  std::vector<DWORD64> frames;
  constexpr std::size_t kMostFrames = 64;
  while (frames.size() < kMostFrames &&
         StackWalk64(IMAGE_FILE_MACHINE_I386, GetCurrentProcess(), GetCurrentThread(), &frame,
                     &context, ReadOwnMemory, SymFunctionTableAccess64, SymGetModuleBase64,
                     nullptr) &&
         frame.AddrPC.Offset != 0) {
    frames.push_back(frame.AddrPC.Offset);
  }
  return frames;
}

// After the walk: the symbols of `module`, from its PDB.
bool LoadSymbols(HMODULE module) {
  const std::string path = PathOf(module);
  const Extent extent = ExtentOf(module);
  if (SymLoadModuleEx(GetCurrentProcess(), nullptr, path.c_str(), nullptr, extent.base, extent.size,
                      nullptr, 0) != extent.base) {
    return false;
  }
  IMAGEHLP_MODULE64 info{};
  info.SizeOfStruct = sizeof info;
  return SymGetModuleInfo64(GetCurrentProcess(), extent.base, &info) && info.SymType == SymPdb;
}

// The function that holds `address`, as the symbols name it, and its start.
struct Named {
  std::string name;
  DWORD64 start = 0;
};

Named NameOf(DWORD64 address) {
  std::vector<std::byte> storage(sizeof(SYMBOL_INFO) + MAX_SYM_NAME);
  auto* symbol = reinterpret_cast<SYMBOL_INFO*>(storage.data());
  symbol->SizeOfStruct = sizeof(SYMBOL_INFO);
  symbol->MaxNameLen = MAX_SYM_NAME;
  DWORD64 displacement = 0;
  if (!SymFromAddr(GetCurrentProcess(), address, &displacement, symbol)) return {};
  return {std::string(symbol->Name, symbol->NameLen), symbol->Address};
}

const FaultCase* faulting = nullptr;
const GuardedReply* guardedReply = nullptr;
HMODULE loadedModule = nullptr;
bool handlerArmed = false;

[[gnu::noinline]] void CallFaulting(PFN_CreateStatusInfo create, const std::uint8_t* reply,
                                    std::uint32_t length, std::uint32_t form);

// What the parent reads, a line for the fault, one for what dbghelp knew of
// the module by the end of the walk, a line for each frame, then kReportEnd:
//   fault CODE ACCESS IN_UNREADABLE_PAGE
//   known-by-the-walk 0|1
//   frame module|host|elsewhere HOST_CALL NAME
void Report(const EXCEPTION_RECORD& record, const std::vector<DWORD64>& frames) {
  const bool violation =
      record.ExceptionCode == EXCEPTION_ACCESS_VIOLATION && record.NumberParameters >= 2;
  std::printf("fault %08lX %lu %d\n", record.ExceptionCode,
              violation ? static_cast<unsigned long>(record.ExceptionInformation[0]) : 99UL,
              violation && guardedReply->InUnreadablePage(record.ExceptionInformation[1]) ? 1 : 0);
  const Extent module = ExtentOf(loadedModule);
  IMAGEHLP_MODULE64 info{};
  info.SizeOfStruct = sizeof info;
  std::printf("known-by-the-walk %d\n",
              SymGetModuleInfo64(GetCurrentProcess(), module.base, &info) ? 1 : 0);

  // Now the frames are named, as a crash reporter names a minidump's.
  const HMODULE program = GetModuleHandleA(nullptr);
  const Extent host = ExtentOf(program);
  if (!LoadSymbols(loadedModule) || !LoadSymbols(program)) {
    std::printf("no symbols %lu\n", GetLastError());
    return;
  }
  for (std::size_t i = 0; i < frames.size(); ++i) {
    // A caller's frame is named by its call instruction, just before the
    // return address.
    const DWORD64 address = i == 0 ? frames[i] : frames[i] - 1;
    const Named named = NameOf(address);
    const char* where = module.Holds(address) ? "module"
                        : host.Holds(address) ? "host"
                                              : "elsewhere";
    const bool hostCall = named.start == reinterpret_cast<DWORD64>(&CallFaulting);
    std::printf("frame %s %d %s\n", where, hostCall ? 1 : 0,
                named.name.empty() ? "?" : named.name.c_str());
  }
  std::printf("%s\n", kReportEnd);
}

// Takes the armed fault: walks the stack first, then names its frames,
// reports them and ends the process. Wine under qemu-i386 learns of the
// fault with no trap number (qemu's signal frames carry none) and raises it
// as an illegal instruction at the faulting one, without the address; there
// the process now and then does not end by itself, and the parent ends it
// once it has read the report.
LONG CALLBACK OnFault(EXCEPTION_POINTERS* pointers) {
  const EXCEPTION_RECORD& record = *pointers->ExceptionRecord;
  if (!handlerArmed || (record.ExceptionCode != EXCEPTION_ACCESS_VIOLATION &&
                        record.ExceptionCode != EXCEPTION_ILLEGAL_INSTRUCTION)) {
    return EXCEPTION_CONTINUE_SEARCH;
  }
  handlerArmed = false;
  const std::vector<DWORD64> frames = WalkStack(*pointers->ContextRecord);
  Report(record, frames);
  std::fflush(stdout);
  TerminateProcess(GetCurrentProcess(), 0);
  return EXCEPTION_CONTINUE_SEARCH;
}

// The host's call into the module: the walk must reach it, then main.
void CallFaulting(PFN_CreateStatusInfo create, const std::uint8_t* reply, std::uint32_t length,
                  std::uint32_t form) {
  handlerArmed = true;
  StatusInfo* record = nullptr;
  create(&record, reply, length, 0, form);
  handlerArmed = false;
}

// The child: faults as the case says. Returns only when something failed
// before the fault, or when there was none.
int FaultAsAHost(const std::string& name) {
  for (const FaultCase& row : FaultCases()) {
    if (name == row.name) faulting = &row;
  }
  if (faulting == nullptr) {
    std::printf("no case %s\n", name.c_str());
    return 2;
  }
  loadedModule = LoadLibraryA(PRNSTAT_MODULE_PATH);
  const auto create = reinterpret_cast<PFN_CreateStatusInfo>(
      reinterpret_cast<void*>(GetProcAddress(loadedModule, "CreateStatusInfo")));
  const GuardedReply reply(faulting->reply, faulting->readable);
  guardedReply = &reply;
  // dbghelp for this process with no module loaded (none taken from the
  // process either), its symbol path the programs' folder, where the PDBs
  // lie.
  const std::string folder = std::filesystem::path(PathOf(nullptr)).parent_path().string();
  SymSetOptions(SYMOPT_FAIL_CRITICAL_ERRORS);
  if (create == nullptr || !reply.Ready() ||
      !SymInitialize(GetCurrentProcess(), folder.c_str(), FALSE) ||
      AddVectoredExceptionHandler(1, OnFault) == nullptr) {
    std::printf("set-up failed %lu\n", GetLastError());
    return 3;
  }
  CallFaulting(create, reply.Unreadable() - faulting->readable, Length(faulting->reply),
               faulting->form);
  std::printf("no fault\n");
  return 4;
}

// --- The test, in the parent ---

struct ChildRun {
  std::vector<std::string> lines;  // standard output, each without its line end
};

// Runs this program again with `arguments` and reads its output to its end,
// or to its kReportEnd line, after which it is ended if it has not ended.
ChildRun RunChild(const std::string& arguments) {
  ChildRun run;
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE read = nullptr;
  HANDLE write = nullptr;
  if (!CreatePipe(&read, &write, &inherit, 0)) {
    ADD_FAILURE() << "CreatePipe: error " << GetLastError();
    return run;
  }
  SetHandleInformation(read, HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = write;
  startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  std::string commandLine = "\"" + PathOf(nullptr) + "\" " + arguments;
  PROCESS_INFORMATION process{};
  const BOOL started = CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0,
                                      nullptr, nullptr, &startup, &process);
  CloseHandle(write);
  if (!started) {
    ADD_FAILURE() << "CreateProcess " << commandLine << ": error " << GetLastError();
    CloseHandle(read);
    return run;
  }
  std::string pending;
  std::array<char, 256> buffer{};
  DWORD got = 0;
  bool ended = false;
  while (!ended && ReadFile(read, buffer.data(), buffer.size(), &got, nullptr) && got > 0) {
    pending.append(buffer.data(), got);
    for (std::size_t end = pending.find('\n'); end != std::string::npos; end = pending.find('\n')) {
      std::string line = pending.substr(0, end);
      pending.erase(0, end + 1);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      ended = ended || line == kReportEnd;
      run.lines.push_back(std::move(line));
    }
  }
  if (!pending.empty()) run.lines.push_back(pending);
  TerminateProcess(process.hProcess, 0);
  WaitForSingleObject(process.hProcess, INFINITE);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  CloseHandle(read);
  return run;
}

struct Frame {
  std::string where;
  bool hostCall = false;
  std::string name;
};

class StackWalkTest : public ::testing::TestWithParam<FaultCase> {};

TEST_P(StackWalkTest, WalkWithoutSymbolsReachesTheHostAndMainThenThePdbNamesTheModulesFrames) {
  const FaultCase& row = GetParam();
  ChildRun run = RunChild(std::string(kFaultArgument) + " " + row.name);
  std::string output;
  for (const std::string& line : run.lines) output += "\n  " + line;
  SCOPED_TRACE("the host reported:" + output);
  ASSERT_FALSE(run.lines.empty());
  ASSERT_EQ(run.lines.back(), kReportEnd) << "the host's report is not whole";
  run.lines.pop_back();
  ASSERT_GE(run.lines.size(), 2u);

  std::istringstream fault(run.lines[0]);
  std::string word, code;
  unsigned long access = 0;
  int inUnreadablePage = 0;
  ASSERT_TRUE(fault >> word >> code >> access >> inUnreadablePage && word == "fault");
  if (WineEmulated()) {
    EXPECT_EQ(code, "C000001D") << "not the illegal instruction Wine raises under qemu-i386";
  } else {
    EXPECT_EQ(code, "C0000005") << "not an access violation";
    EXPECT_EQ(access, 0u) << "not a read";
    EXPECT_EQ(inUnreadablePage, 1) << "refused outside the unreadable page";
  }
  EXPECT_EQ(run.lines[1], "known-by-the-walk 0") << "dbghelp had loaded the module by the walk";

  std::vector<Frame> frames;
  for (std::size_t i = 2; i < run.lines.size(); ++i) {
    std::istringstream line(run.lines[i]);
    Frame frame;
    int hostCall = 0;
    ASSERT_TRUE(line >> word >> frame.where >> hostCall && word == "frame") << run.lines[i];
    std::getline(line >> std::ws, frame.name);
    frame.hostCall = hostCall != 0;
    frames.push_back(frame);
  }
  // The module's frames, the faulting one first, each named once.
  std::size_t at = 0;
  for (const std::string& expected : row.moduleFrames) {
    ASSERT_LT(at, frames.size()) << "the walk ended inside the module";
    EXPECT_EQ(frames[at].where, "module") << "frame " << at;
    EXPECT_EQ(frames[at].name, expected) << "frame " << at;
    ++at;
  }
  // Then the host's call into the module, by its own address.
  ASSERT_LT(at, frames.size()) << "the walk did not leave the module";
  EXPECT_EQ(frames[at].where, "host") << "frame " << at;
  EXPECT_TRUE(frames[at].hostCall) << "frame " << at << " is not the host's call";
  // And on through the host's own frames to main.
  do {
    ++at;
  } while (at < frames.size() && frames[at].where == "host" && frames[at].name != "main");
  EXPECT_TRUE(at < frames.size() && frames[at].name == "main")
      << "the walk did not reach main through the host's frames";
}

INSTANTIATE_TEST_SUITE_P(FaultCases, StackWalkTest, ::testing::ValuesIn(FaultCases()), CaseName());

}  // namespace
}  // namespace prnstat::test

// The tests, or with --fault CASE the host that faults.
int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], prnstat::test::kFaultArgument) == 0) {
    return prnstat::test::FaultAsAHost(argv[2]);
  }
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
