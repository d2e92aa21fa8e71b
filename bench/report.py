#!/usr/bin/python3
"""bench/run.sh's table: each benchmark's time per operation on both builds,
its ratio to that build's BM_Floor, its heap use and, for the floor and both
decoders, its instructions per operation; below it the decode cost of both
decoders on both builds. Fails (status 1) where the qemu plugin and callgrind
disagree on the linux64 counts.

Usage: report.py LINUX64_RESULTS WIN32_RESULTS WINE_MODE COUNTER:OPERATION=COUNT...
The results are Google Benchmark JSON files; WINE_MODE is what
scripts/wine-run.sh --mode says; COUNTER is callgrind, qemu64 or wine32 and
OPERATION floor, zkr or packet.
"""
import json
import sys


def fastest(path):
    """Each benchmark's repetition with the least real time. Real time, as
    Wine gives CPU time only in 10 ms steps; the least, as whatever else the
    machine does only ever adds to it."""
    rows = {}
    for b in json.load(open(path))["benchmarks"]:
        if b.get("run_type") != "iteration":
            continue
        best = rows.get(b["run_name"])
        if best is None or b["real_time"] < best["real_time"]:
            rows[b["run_name"]] = b
    return rows


linux = fastest(sys.argv[1])
win32 = fastest(sys.argv[2])
wine_mode = sys.argv[3]
# Under the emulated Wine the times are qemu's, not the CPU's: they are left
# out (n/a), and so is every ratio made from them.
win32_timed = wine_mode == "native"
# "counter:operation=count", counter callgrind, qemu64 or wine32.
instructions = {}
for arg in sys.argv[4:]:
    key, count = arg.split("=")
    counter, operation = key.split(":")
    instructions.setdefault(counter, {})[operation] = int(count)
operations = {"BM_Floor": "floor", "BM_CreateZkr": "zkr", "BM_CreatePacket": "packet"}
floors = {"linux": linux["BM_Floor"]["real_time"], "win32": win32["BM_Floor"]["real_time"]}


def heap(b):
    if b.get("allocs_per_op") is None:
        return "-"
    def count(value):
        return f"{value:.2f}".rstrip("0").rstrip(".")

    return f"{count(b['allocs_per_op'])}/{count(b['frees_per_op'])}"


def columns(b, floor, counter, name, timed=True):
    """Time, ratio to the floor, heap use and instructions of one benchmark;
    times and ratios "n/a" where they are not the CPU's (timed false)."""
    count = instructions[counter].get(operations.get(name, ""), "-")
    if b is None:
        return f"{'-':>9} {'-':>7} {'-':>9} {count:>9}"
    if not timed:
        return f"{'n/a':>9} {'n/a':>7} {heap(b):>9} {count:>9}"
    return f"{b['real_time']:>9.1f} {b['real_time'] / floor:>7.2f} {heap(b):>9} {count:>9}"


heading = f"{'ns/op':>9} {'x floor':>7} {'heap a/f':>9} {'instr/op':>9}"
print(f"{'':<18} {'linux64':-^37}  {f'win32 (Wine, {wine_mode})':-^37}")
print(f"{'benchmark':<18} {heading}  {heading}")
# Repetitions come in random order: rows in the suite's own order, the floor
# and the decoders first.
order = ["BM_Floor", "BM_CreateZkr", "BM_CreatePacket", "BM_Clone", "BM_CopyConsume",
         "BM_TableQueries"]
names = sorted(set(linux) | set(win32),
               key=lambda name: (order.index(name) if name in order else len(order), name))
for name in names:
    print(f"{name:<18} {columns(linux.get(name), floors['linux'], 'callgrind', name)}"
          f"  {columns(win32.get(name), floors['win32'], 'wine32', name, win32_timed)}")
print("(least real time of the repetitions; heap a/f: allocations/releases per operation;")
print(" win32 heap use counted through the import address tables of the program and")
print(" prnstat.dll; instr/op: linux64 by callgrind, win32 by the qemu plugin under the")
print(" emulated Wine)")

# The plugin counted the linux64 build too: where it and callgrind disagree by
# more than 1% (or 2 instructions), the win32 counts mean nothing.
mine = instructions["qemu64"]
theirs = instructions["callgrind"]
print()
print("the plugin on linux64 (qemu-x86_64) against callgrind, instr/op: "
      + ", ".join(f"{op} {mine[op]}/{theirs[op]}" for op in ("floor", "zkr", "packet")))
disagree = [op for op in mine if abs(mine[op] - theirs[op]) > max(2, theirs[op] // 100)]

print()
print("decode cost (create and delete, less the floor):")
print(f"  {'':<7} {'linux64':>8} {'win32':>8} {'win32/linux64':>14}"
      f"   {'linux64':>8} {'win32':>8} {'win32/linux64':>14}")
print(f"  {'':<7} {'ns/op':-^32}   {'instr/op':-^32}")
for name, label in (("BM_CreateZkr", "zkr"), ("BM_CreatePacket", "packet")):
    on_linux = linux[name]["real_time"] - floors["linux"]
    on_win32 = win32[name]["real_time"] - floors["win32"]
    count_linux = theirs[label] - theirs["floor"]
    count_win32 = instructions["wine32"][label] - instructions["wine32"]["floor"]
    if win32_timed:
        times = f"{on_win32:>8.1f} {on_win32 / on_linux:>14.2f}"
    else:
        times = f"{'n/a':>8} {'n/a':>14}"
    print(f"  {label:<7} {on_linux:>8.1f} {times}"
          f"   {count_linux:>8} {count_win32:>8} {count_win32 / count_linux:>14.2f}")
if not win32_timed:
    print("  (n/a: win32 ran under Wine emulated by qemu-i386, as it must where the kernel runs")
    print("   no 32-bit code; its times are the emulator's, not the CPU's, so no win32 time or")
    print("   time ratio is given, and only the instruction counts compare)")
if disagree:
    print(f"bench/run.sh: the plugin and callgrind disagree on {', '.join(disagree)}",
          file=sys.stderr)
    sys.exit(1)
