// A qemu TCG plugin that counts the guest instructions a program executes
// between two marker instructions (bench/count_markers.h), on each thread.
// It counts the 32-bit builds, which callgrind cannot: a kernel without 32-bit
// code runs no 32-bit valgrind, and callgrind runs no Windows program. It
// counts a Linux program under qemu-i386 or qemu-x86_64, and a Windows
// program with prnstat.dll under Wine run by qemu-i386. A process that closes
// no window writes nothing, so it can be given to every process of a Wine run.
//
//   QEMU_PLUGIN="file=libprnstat_marked_instructions.so,out=PATH" qemu-i386 ...
//
// At exit a process that closed at least one window appends to PATH the line
// "instructions N windows W": the instructions inside its closed windows, and
// how many it closed. A window its thread never closed counts for nothing.
// Where more threads ran than it keeps slots for, a line "overflow: ..." comes
// first, and the count leaves those threads out.
//
// With trace=TRACE as well, the process also appends to TRACE the instructions
// its windows ran, in the order they ran, each as its bytes on one line
// ("0x0f 0x1f ...", as llvm-mc --disassemble reads them), markers left out,
// a rep-prefixed string instruction once however many steps it took; a line
// "window" closes each window. For a run of one operation or a few
// (bench/mca.sh), not for counting: every instruction then has a callback.
//
// Exact for code that runs its translated blocks to their ends, as the
// measured loops do; where a block is left part-way (a fault taken by a
// signal handler, an instruction qemu runs again on its own for atomicity),
// the rest of that block is counted as run.
#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <deque>
#include <mutex>
#include <string_view>
#include <vector>

#include "count_markers.h"

extern "C" {
#include <qemu-plugin.h>
}

extern "C" {
QEMU_PLUGIN_EXPORT int qemu_plugin_version = QEMU_PLUGIN_VERSION;
}

namespace {

// One slot per guest thread: qemu's vCPU index in user mode, which a new
// thread may take over from one that has ended (OnThreadStart clears what that
// one left open). Each slot is touched only by its own thread until exit.
// An instruction's bytes, kept from its translation for the trace.
struct Instruction {
  std::uint64_t address = 0;
  std::uint8_t size = 0;
  std::array<std::uint8_t, 15> bytes{};  // the longest x86 instruction
};

struct Thread {
  bool counting = false;
  std::uint64_t pending = 0;       // instructions of the open window
  std::uint64_t instructions = 0;  // of the closed windows
  std::uint64_t windows = 0;
  std::vector<const Instruction*> trace;  // with trace=: run in windows; null closes one
  std::size_t traced = 0;                 // of which in closed windows
};
constexpr std::size_t kThreads = 4096;
std::array<Thread, kThreads> threads;
std::atomic<bool> overflow{false};
const char* out_path = nullptr;
const char* trace_path = nullptr;
// Every instruction translated while tracing, at addresses that stay put.
std::mutex translated_lock;
std::deque<Instruction> translated;

Thread* Slot(unsigned int vcpu) {
  if (vcpu >= kThreads) {
    overflow = true;
    return nullptr;
  }
  return &threads[vcpu];
}

// What a callback needs, packed into its user-data word: the block's length,
// or for a marker the instructions from it to the end of its block.
void* Word(std::uintptr_t value) {
  return reinterpret_cast<void*>(value);  // NOLINT(performance-no-int-to-ptr): never dereferenced
}
std::uintptr_t Value(void* word) {
  return reinterpret_cast<std::uintptr_t>(word);
}

void OnThreadStart(qemu_plugin_id_t /*id*/, unsigned int vcpu) {
  if (Thread* t = Slot(vcpu); t != nullptr) {
    t->counting = false;
    t->pending = 0;
    t->trace.resize(t->traced);
  }
}

// A block counts whole as it starts, when its thread is counting; a marker
// inside it then puts right the part of the block on the far side of it.
void OnBlock(unsigned int vcpu, void* length) {
  if (Thread* t = Slot(vcpu); t != nullptr && t->counting) t->pending += Value(length);
}

void OnStart(unsigned int vcpu, void* after) {
  if (Thread* t = Slot(vcpu); t != nullptr && !t->counting) {
    t->counting = true;
    t->pending = Value(after);  // the rest of this block, past the marker
  }
}

// `pending` already holds the whole of this block (OnBlock) or the part of it
// past the start marker (OnStart), so it is never less than `from`.
void OnStop(unsigned int vcpu, void* from) {
  if (Thread* t = Slot(vcpu); t != nullptr && t->counting) {
    t->counting = false;
    t->instructions += t->pending - Value(from);  // less the marker and the rest of its block
    t->pending = 0;
    ++t->windows;
    if (trace_path != nullptr) {
      t->trace.push_back(nullptr);
      t->traced = t->trace.size();
    }
  }
}

// An instruction that runs again straight after itself is a rep-prefixed
// string instruction, which qemu runs one step at a time (and counts step by
// step): the trace has it once, as the program has it.
void OnTraced(unsigned int vcpu, void* instruction) {
  if (Thread* t = Slot(vcpu); t != nullptr && t->counting) {
    const auto* ran = static_cast<const Instruction*>(instruction);
    if (t->trace.size() > t->traced && t->trace.back()->address == ran->address) return;
    t->trace.push_back(ran);
  }
}

// The instruction's bytes, kept for the trace.
const Instruction* Kept(const qemu_plugin_insn* insn) {
  Instruction kept;
  kept.address = qemu_plugin_insn_vaddr(insn);
  kept.size = static_cast<std::uint8_t>(std::min(qemu_plugin_insn_size(insn), kept.bytes.size()));
  std::memcpy(kept.bytes.data(), qemu_plugin_insn_data(insn), kept.size);
  const std::lock_guard<std::mutex> hold(translated_lock);
  return &translated.emplace_back(kept);
}

bool Is(const qemu_plugin_insn* insn, const std::array<std::uint8_t, 8>& marker) {
  return qemu_plugin_insn_size(insn) == marker.size() &&
         std::memcmp(qemu_plugin_insn_data(insn), marker.data(), marker.size()) == 0;
}

void OnTranslate(qemu_plugin_id_t /*id*/, qemu_plugin_tb* tb) {
  const std::size_t n = qemu_plugin_tb_n_insns(tb);
  qemu_plugin_register_vcpu_tb_exec_cb(tb, OnBlock, QEMU_PLUGIN_CB_NO_REGS, Word(n));
  for (std::size_t i = 0; i < n; ++i) {
    qemu_plugin_insn* insn = qemu_plugin_tb_get_insn(tb, i);
    if (Is(insn, bench::kCountStart)) {
      qemu_plugin_register_vcpu_insn_exec_cb(insn, OnStart, QEMU_PLUGIN_CB_NO_REGS,
                                             Word(n - i - 1));
    } else if (Is(insn, bench::kCountStop)) {
      qemu_plugin_register_vcpu_insn_exec_cb(insn, OnStop, QEMU_PLUGIN_CB_NO_REGS, Word(n - i));
    } else if (trace_path != nullptr) {
      // Const dropped for qemu's user-data word; OnTraced only reads it.
      qemu_plugin_register_vcpu_insn_exec_cb(insn, OnTraced, QEMU_PLUGIN_CB_NO_REGS,
                                             const_cast<Instruction*>(Kept(insn)));
    }
  }
}

// The instructions of the closed windows, each as its bytes on a line, and a
// line "window" after each window.
void WriteTrace() {
  std::FILE* out = std::fopen(trace_path, "a");
  if (out == nullptr) return;
  for (const Thread& t : threads) {
    for (std::size_t i = 0; i < t.traced; ++i) {
      const Instruction* instruction = t.trace[i];
      if (instruction == nullptr) {
        std::fputs("window\n", out);
        continue;
      }
      for (std::size_t b = 0; b < instruction->size; ++b) {
        std::fprintf(out, b == 0 ? "0x%02x" : " 0x%02x", instruction->bytes[b]);
      }
      std::fputc('\n', out);
    }
  }
  std::fclose(out);
}

void OnExit(qemu_plugin_id_t /*id*/, void* /*unused*/) {
  std::uint64_t instructions = 0;
  std::uint64_t windows = 0;
  for (const Thread& t : threads) {
    instructions += t.instructions;
    windows += t.windows;
  }
  if (windows == 0) return;
  if (trace_path != nullptr) WriteTrace();
  std::FILE* out = std::fopen(out_path, "a");
  if (out == nullptr) return;
  if (overflow) std::fputs("overflow: more threads than slots\n", out);
  std::fprintf(out, "instructions %llu windows %llu\n",
               static_cast<unsigned long long>(instructions),
               static_cast<unsigned long long>(windows));
  std::fclose(out);
}

}  // namespace

extern "C" QEMU_PLUGIN_EXPORT int qemu_plugin_install(qemu_plugin_id_t id,
                                                      const qemu_info_t* /*info*/, int argc,
                                                      char** argv) {
  for (int i = 0; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg.starts_with("out=")) out_path = argv[i] + 4;
    if (arg.starts_with("trace=")) trace_path = argv[i] + 6;
  }
  if (out_path == nullptr) {
    std::fputs("marked_instructions: give out=PATH\n", stderr);
    return 1;
  }
  qemu_plugin_register_vcpu_init_cb(id, OnThreadStart);
  qemu_plugin_register_vcpu_tb_trans_cb(id, OnTranslate);
  qemu_plugin_register_atexit_cb(id, OnExit, nullptr);
  return 0;
}
