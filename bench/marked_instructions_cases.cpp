// Programs of known instruction counts for the marker plugin's test
// (marked_instructions_test.cpp): each case, named by the one argument, runs
// marked windows whose instructions are counted by hand in its comment. The
// windows are written in x86-64 assembly so that no compiler choice moves an
// instruction in or out of them. Runs under qemu-x86_64.
#include <pthread.h>

#include <cstring>

#include "count_markers.h"

namespace {

// Both markers inside one translated block (the jumps end the blocks around
// it): 10 nops.
void OneBlock() {
  asm volatile("jmp 1f; 1:" PRNSTAT_COUNT_START
               "nop; nop; nop; nop; nop; nop; nop; nop; nop; nop;" PRNSTAT_COUNT_STOP
               "jmp 2f; 2:" ::
                   : "memory");
}

// Each marker first in its block: 5 nops and a jump.
void MarkersFirst() {
  asm volatile("jmp 1f; 1:" PRNSTAT_COUNT_START
               "nop; nop; nop; nop; nop; jmp 2f; 2:" PRNSTAT_COUNT_STOP "nop" ::
                   : "memory");
}

// Each marker the 512th instruction, the last qemu puts in a block: 3 nops, a
// jump and 511 nops.
void MarkersLast() {
  asm volatile("jmp 1f; 1: .rept 511; nop; .endr;" PRNSTAT_COUNT_START
               "nop; nop; nop; jmp 2f; 2: .rept 511; nop; .endr;" PRNSTAT_COUNT_STOP
               "nop; jmp 3f; 3:" ::
                   : "memory");
}

// A block run again and again: a mov and 1000 rounds of nop, dec, jnz.
void Loop() {
  asm volatile(PRNSTAT_COUNT_START
               "mov $1000, %%ecx; 1: nop; dec %%ecx; jnz 1b;" PRNSTAT_COUNT_STOP ::
                   : "ecx", "memory");
}

// 100 windows of 3 nops.
void ManyWindows() {
  for (int i = 0; i < 100; ++i) {
    asm volatile(PRNSTAT_COUNT_START "nop; nop; nop;" PRNSTAT_COUNT_STOP ::: "memory");
  }
}

// A stop and the next start in one block: windows of a nop, a jump and two
// nops, then of four nops and a jump; 9 in all.
void StopThenStart() {
  asm volatile(PRNSTAT_COUNT_START "nop; jmp 1f; 1: nop; nop;" PRNSTAT_COUNT_STOP
                                   "nop; nop; nop;" PRNSTAT_COUNT_START
                                   "nop; nop; nop; nop; jmp 2f; 2:" PRNSTAT_COUNT_STOP ::
                                       : "memory");
}

// A copy of 16 bytes by rep movsb, which qemu runs a byte at a time: the
// trace has it once, between a mov and a nop.
void RepString() {
  static char buffer[32];
  asm volatile(PRNSTAT_COUNT_START "mov $16, %%ecx; rep movsb; nop;" PRNSTAT_COUNT_STOP
               :
               : "S"(buffer), "D"(buffer + 16)
               : "ecx", "memory");
}

// A mov and `rounds` rounds of dec, jnz: 1 + 2 * rounds.
void* CountDown(void* rounds) {
  asm volatile(PRNSTAT_COUNT_START "mov %0, %%rcx; 1: dec %%rcx; jnz 1b;" PRNSTAT_COUNT_STOP
               :
               : "r"(rounds)
               : "rcx", "memory");
  return nullptr;
}

void* LeaveWindowOpen(void* /*unused*/) {
  bench::StartCounting();
  asm volatile("nop; nop; nop; nop;" ::: "memory");
  return nullptr;
}

void* Plain(void* /*unused*/) {
  asm volatile("mov $100000, %%ecx; 1: dec %%ecx; jnz 1b;" ::: "ecx", "memory");
  return nullptr;
}

void RunThread(void* (*body)(void*), void* argument) {
  pthread_t thread;
  pthread_create(&thread, nullptr, body, argument);
  pthread_join(thread, nullptr);
}

// Two threads counting at once: 2001 and 10001.
void TwoThreads() {
  pthread_t first;
  pthread_t second;
  pthread_create(&first, nullptr, CountDown, reinterpret_cast<void*>(1000));
  pthread_create(&second, nullptr, CountDown, reinterpret_cast<void*>(5000));
  pthread_join(first, nullptr);
  pthread_join(second, nullptr);
}

// A thread ends inside its window, a new thread (which may take over its
// slot) runs unmarked, then a window of 10: only those 10 count.
void ThreadEndsInWindow() {
  RunThread(LeaveWindowOpen, nullptr);
  RunThread(Plain, nullptr);
  OneBlock();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const struct {
    const char* name;
    void (*run)();
  } cases[] = {{"one-block", OneBlock},
               {"markers-first", MarkersFirst},
               {"markers-last", MarkersLast},
               {"loop", Loop},
               {"many-windows", ManyWindows},
               {"stop-then-start", StopThenStart},
               {"rep-string", RepString},
               {"two-threads", TwoThreads},
               {"thread-ends-in-window", ThreadEndsInWindow},
               {"never-closed", [] { LeaveWindowOpen(nullptr); }}};
  for (const auto& c : cases) {
    if (std::strcmp(argv[1], c.name) == 0) {
      c.run();
      return 0;
    }
  }
  return 2;
}
