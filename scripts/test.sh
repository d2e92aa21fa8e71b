#!/usr/bin/env bash
# All tests. Builds every preset with warnings as errors, then runs:
#   clang-format and clang-tidy;
#   the linux64 tests, and the same under valgrind memcheck;
#   the linux64 tests under AddressSanitizer (with leak detection) and UBSan,
#   and under ThreadSanitizer;
#   the linux32 tests under qemu-i386, plain and under UBSan;
#   the win32 tests under Wine: the whole suite against prnstat.dll, the
#   loader tests and the checks of the DLL image (a test that fails is run
#   once more: Wine now and then fails to start a program at all, and a
#   real failure fails again); the win64 tests the same against the x64 DLL,
#   under 64-bit Wine;
#   statusdump and both statusdump.exe over every sample and fuzz input,
#   compared; one digest of many random and mutated replies, the same from
#   linux64, the x86 DLL and the x64 DLL;
#   each fuzz target for a short while (FUZZ_SECONDS, default 60);
#   the instruction budgets of the decoders, counted by callgrind.
# The benchmark suites (linux64-release, win32-release, win64-release) are built so that they
# keep compiling; measuring is bench/run.sh's job, not this one's.
set -euo pipefail
cd "$(dirname "$0")/.."

presets=(linux64 linux64-asan linux64-tsan linux32 linux32-ubsan win32 win64)
stages=0  # test stages passed
times=()  # each step's seconds, the builds' among them
stage=""
started=$SECONDS
# Starts step $1.
begin() {
  stage=$1
  started=$SECONDS
}
# The current step ended well: its time is noted.
finished() {
  times+=("$stage $((SECONDS - started)) s")
}
# The current test stage passed.
passed() {
  finished
  stages=$((stages + 1))
}
# Says at the end what really happened: how long each step took, how many
# stages passed and, when one failed or the run was stopped, which (set -e
# stops the script at the failure). A signal that ends the script runs this
# with the status of the last command that ended, often 0: only a run that
# reached its last line passed.
completed=0
report() {
  local status=$?
  local IFS=,
  echo "times: ${times[*]}"
  if ((status == 0 && completed)); then
    echo "stages: $stages passed, 0 failed"
  elif ((status == 0)); then
    echo "stages: $stages passed, 1 stopped ($stage after $((SECONDS - started)) s, by a signal)"
  else
    echo "stages: $stages passed, 1 failed ($stage after $((SECONDS - started)) s, exit status $status)"
  fi
}
trap report EXIT

begin set-up
scripts/setup/packages.sh test
scripts/setup/wine.sh
scripts/setup/benchmark-source.sh
source scripts/cache-paths.sh
finished

begin build
for preset in "${presets[@]}"; do
  echo "== build $preset"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
done
finished

echo "== clang-format and clang-tidy"
begin lint
git ls-files -z '*.c' '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror
# The module and statusdump, from the linux64 build's compile commands.
tidy_log=$(mktemp)
run-clang-tidy -p build/linux64 -quiet -j 2 -extra-arg=-Wno-unknown-warning-option "$PWD/src/" "$PWD/tools/" >"$tidy_log" 2>&1 || true
if grep -E 'warning:|error:' "$tidy_log"; then exit 1; fi
rm -f "$tidy_log"
passed

for preset in "${presets[@]}"; do
  echo "== test $preset"
  begin "test $preset"
  ctest --preset "$preset"
  passed
done

echo "== the same replies, the same records: statusdump (linux64) and statusdump.exe (Wine)"
begin "platform comparison"
for build in win32 win64; do
  tests/statusdump/compare_platforms.py build/linux64/tools/statusdump/statusdump \
    scripts/wine-run.sh "build/$build/bin/statusdump.exe"
done
passed

echo "== one digest of 500000 random and mutated replies: linux64, prnstat.dll x86 and x64"
begin "digest comparison"
digests=$(
  build/linux64/tests/prnstat_reply_digest
  for build in win32 win64; do scripts/wine-run.sh "build/$build/bin/prnstat_reply_digest.exe" | tr -d '\r'; done
)
echo "$digests"
(($(sort -u <<<"$digests" | wc -l) == 1)) || { echo "the digests differ"; exit 1; }
passed

echo "== valgrind memcheck linux64"
begin valgrind
for program in tests/prnstat_unit_tests tests/prnstat_host_tests; do
  valgrind -q --error-exitcode=1 --leak-check=full --errors-for-leak-kinds=all \
    "build/linux64/$program" --gtest_brief=1
done
for target in zkr packet api misuse; do
  valgrind -q --error-exitcode=1 --leak-check=full --errors-for-leak-kinds=all \
    "build/linux64/fuzz/replay_$target" "fuzz/corpus/$target" "fuzz/regressions/$target"
done
passed

begin fuzzing
scripts/fuzz.sh "${FUZZ_SECONDS:-60}"
passed

echo "== benchmark suites built; instruction budgets (callgrind, linux64-release)"
begin "instruction budgets"
cmake --preset linux64-release >/dev/null
cmake --build --preset linux64-release
cmake --preset win32-release \
  -DPRNSTAT_BENCHMARK_SOURCE_DIR="$PRNSTAT_BENCHMARK_SRC" >/dev/null
cmake --build --preset win32-release
cmake --preset win64-release \
  -DPRNSTAT_BENCHMARK_SOURCE_DIR="$PRNSTAT_BENCHMARK_SRC" >/dev/null
cmake --build --preset win64-release
ctest --test-dir build/linux64-release --output-on-failure
passed
completed=1
