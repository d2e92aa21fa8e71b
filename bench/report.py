#!/usr/bin/python3
"""bench/run.sh's table: each benchmark's time per operation on both builds
(the median over the processes that ran it, and their spread), its ratio to
that build's BM_Floor, its heap use (from a run of its own) and, for the
floor, the exports' create and delete and the module's own work, its
instructions per operation and llvm-mca's estimate of its cycles. Below it the
decode cost of both decoders on both builds, and one line per decoder that
holds the DLL's module time to linux64's. Fails (status 1) where the qemu
plugin and callgrind disagree on the linux64 counts.

Usage: report.py LINUX64_RESULTS WIN32_RESULTS WINE_MODE MCA_CPU COUNTER:OPERATION=COUNT...
The results are folders of Google Benchmark JSON files, as run.sh writes
them: *-timed-K.json, one for each program and process K, and *-heap.json,
one for each program's run with --count_heap. WINE_MODE is what
scripts/wine-run.sh --mode says; MCA_CPU the CPU llvm-mca modelled. COUNTER
is callgrind, qemu64 or wine32 (instructions, bench/instructions.sh), or
mca-qemu64 or mca-wine32 (cycles, bench/mca.sh); OPERATION floor, zkr,
packet, module-zkr or module-packet.
"""
import json
import pathlib
import statistics
import sys

# How much slower than linux64 the DLL's own work on a reply may be.
GOALS = {"zkr": 1.3, "packet": 1.3}
# The rows that have instruction counts and estimates, by operation.
OPERATIONS = {"BM_Floor": "floor", "BM_CreateZkr": "zkr", "BM_CreatePacket": "packet",
              "BM_ModuleZkr": "module-zkr", "BM_ModulePacket": "module-packet"}


def iterations(path):
    return [b for b in json.loads(path.read_text())["benchmarks"]
            if b.get("run_type") == "iteration"]


def per_process(folder):
    """{benchmark: [figure of each process]}: in each process's run, the least
    real time of its repetitions (real time, as Wine gives CPU time only in
    10 ms steps; the least, as whatever else the machine does only ever adds
    to it). A benchmark is in the files of one program."""
    figures = {}
    for path in sorted(folder.glob("*-timed-*.json")):
        least = {}
        for b in iterations(path):
            name = b["run_name"]
            least[name] = min(least.get(name, b["real_time"]), b["real_time"])
        for name, time in least.items():
            figures.setdefault(name, []).append(time)
    return figures


def heap_use(folder):
    """{benchmark: "allocations/releases" per operation}, from the runs that
    counted the heap."""
    use = {}
    for path in sorted(folder.glob("*-heap.json")):
        for b in iterations(path):
            if b.get("allocs_per_op") is not None:
                use[b["run_name"]] = f"{count(b['allocs_per_op'])}/{count(b['frees_per_op'])}"
    return use


def count(value):
    return f"{value:.2f}".rstrip("0").rstrip(".")


def spread(values, digits=1):
    return f"{min(values):.{digits}f}-{max(values):.{digits}f}"


def summary(values):
    return f"{statistics.median(values):.1f} ({spread(values)})"


folders = {"linux": pathlib.Path(sys.argv[1]), "win32": pathlib.Path(sys.argv[2])}
wine_mode = sys.argv[3]
mca_cpu = sys.argv[4]
times = {build: per_process(folder) for build, folder in folders.items()}
heap = {build: heap_use(folder) for build, folder in folders.items()}
# Under the emulated Wine the times are qemu's, not the CPU's: they are left
# out (n/a), and so is every ratio made from them.
timed = {"linux": True, "win32": wine_mode == "native"}
# "counter:operation=count".
counts = {}
for arg in sys.argv[5:]:
    key, value = arg.split("=")
    counter, operation = key.split(":")
    counts.setdefault(counter, {})[operation] = int(value)
counters = {"linux": ("callgrind", "mca-qemu64"), "win32": ("wine32", "mca-wine32")}
processes = {build: max(len(v) for v in figures.values()) for build, figures in times.items()}
median = {build: {name: statistics.median(values) for name, values in figures.items()}
          for build, figures in times.items()}


def columns(build, name):
    """Time and its spread, ratio to the floor, heap use, instructions and
    estimated cycles of one benchmark on one build; times and ratios "n/a"
    where they are not the CPU's."""
    instructions, cycles = (counts.get(c, {}).get(OPERATIONS.get(name, ""), "-")
                            for c in counters[build])
    use = heap[build].get(name, "-")
    if name not in times[build]:
        return f"{'-':>8} {'-':>11} {'-':>7} {use:>5} {instructions:>6} {cycles:>5}"
    if not timed[build]:
        return f"{'n/a':>8} {'n/a':>11} {'n/a':>7} {use:>5} {instructions:>6} {cycles:>5}"
    time = median[build][name]
    ratio = time / median[build]["BM_Floor"]
    return (f"{time:>8.1f} {spread(times[build][name]):>11} {ratio:>7.2f} {use:>5}"
            f" {instructions:>6} {cycles:>5}")


heading = f"{'ns/op':>8} {'min-max':>11} {'x floor':>7} {'heap':>5} {'instr':>6} {'mca':>5}"
width = len(heading)
print(f"{'':<18} {'linux64':-^{width}}  {f'win32 (Wine, {wine_mode})':-^{width}}")
print(f"{'benchmark':<18} {heading}  {heading}")
# Repetitions come in random order: rows in the suites' own order, the floor
# and the decoders first.
order = ["BM_Floor", "BM_CreateZkr", "BM_CreatePacket", "BM_ModuleZkr", "BM_ModulePacket",
         "BM_Clone", "BM_CopyConsume", "BM_TableQueries"]
names = sorted(set(times["linux"]) | set(times["win32"]),
               key=lambda name: (order.index(name) if name in order else len(order), name))
for name in names:
    print(f"{name:<18} {columns('linux', name)}  {columns('win32', name)}")
over = (f"{processes['win32']} (win32)" if timed["win32"]
        else "none of win32's, whose times are not the CPU's")
print(f"(ns/op: the median over {processes['linux']} processes (linux64) and {over}"
      f" of each one's least real time")
print(" of its repetitions; min-max: the spread of those; x floor: to BM_Floor, a record's block")
print(" allocated and released; heap: allocations/releases per operation, counted in a run of")
print(" its own (win32 through the import address tables); BM_Create*: CreateStatusInfo and")
print(" DeleteStatusInfo as a host calls them; BM_Module*: the same calls on the module's objects")
print(" with a block made beforehand, the module's own work without the heap; instr: per")
print(" operation, linux64 by callgrind, win32 by the qemu plugin under the emulated Wine (a rep")
print(" string instruction counted step by step); mca: llvm-mca's cycles per operation for")
print(f" {mca_cpu}, over the instructions it ran as the plugin traced them (a rep string")
print(" instruction taken as 100 cycles, whatever its length))")

# The plugin counted the linux64 build too: where it and callgrind disagree by
# more than 1% (or 2 instructions), the win32 counts mean nothing.
mine = counts["qemu64"]
theirs = counts["callgrind"]
print()
print("the plugin on linux64 (qemu-x86_64) against callgrind, instr/op: "
      + ", ".join(f"{op} {mine[op]}/{theirs[op]}" for op in theirs))
disagree = [op for op in mine if abs(mine[op] - theirs[op]) > max(2, theirs[op] // 100)]


def differences(build, name):
    """Create and delete less the floor, process by process."""
    return [create - floor for create, floor in zip(times[build][name], times[build]["BM_Floor"])]


print()
print("decode cost (create and delete, less the floor), median and min-max over the processes:")
print(f"  {'':<7} {'linux64':>16} {'win32':>16} {'win32/linux64':>14}"
      f"   {'linux64':>8} {'win32':>8} {'win32/linux64':>14}")
print(f"  {'':<7} {'ns/op':-^48}   {'instr/op':-^32}")
for name, label in (("BM_CreateZkr", "zkr"), ("BM_CreatePacket", "packet")):
    on_linux = differences("linux", name)
    on_win32_text, ratio_text = "n/a", "n/a"
    if timed["win32"]:
        on_win32 = differences("win32", name)
        on_win32_text = summary(on_win32)
        ratio_text = f"{statistics.median(on_win32) / statistics.median(on_linux):.2f}"
    count_linux = theirs[label] - theirs["floor"]
    count_win32 = counts["wine32"][label] - counts["wine32"]["floor"]
    print(f"  {label:<7} {summary(on_linux):>16} {on_win32_text:>16} {ratio_text:>14}"
          f"   {count_linux:>8} {count_win32:>8} {count_win32 / count_linux:>14.2f}")
if not timed["win32"]:
    print("  (n/a: win32 ran under Wine emulated by qemu-i386, as it must where the kernel runs")
    print("   no 32-bit code; its times are the emulator's, not the CPU's, so no win32 time or")
    print("   time ratio is given, and only the instruction counts and estimates compare)")

# The verdict: the module's own work on each form, the DLL's against linux64's.
print()
print("module time, the DLL against linux64 (BM_Module*: the module's own work, no heap;"
      " median, min-max):")
for label in ("zkr", "packet"):
    name = f"BM_Module{label.capitalize()}"
    operation = f"module-{label}"
    estimate = counts["mca-wine32"][operation] / counts["mca-qemu64"][operation]
    instructions = counts["wine32"][operation] / counts["callgrind"][operation]
    second = (f"llvm-mca {estimate:.2f}x ({counts['mca-wine32'][operation]}/"
              f"{counts['mca-qemu64'][operation]} cycles), instructions {instructions:.2f}x")
    if not timed["win32"]:
        print(f"  {label:<7} n/a: Wine is emulated by qemu-i386 here, and times under qemu are"
              f" not the CPU's; {second}")
        continue
    dll, linux = times["win32"][name], times["linux"][name]
    ratio = statistics.median(dll) / statistics.median(linux)
    verdict = "met" if ratio <= GOALS[label] else "NOT met"
    print(f"  {label:<7} DLL {statistics.median(dll):.1f} ns ({spread(dll)}), linux64"
          f" {statistics.median(linux):.1f} ns ({spread(linux)}): {ratio:.2f}x"
          f" ({min(dll) / max(linux):.2f}-{max(dll) / min(linux):.2f}), goal at most"
          f" {GOALS[label]}x: {verdict}; {second}")
if disagree:
    print(f"bench/run.sh: the plugin and callgrind disagree on {', '.join(disagree)}",
          file=sys.stderr)
    sys.exit(1)
