#!/usr/bin/env bash
# Builds the libFuzzer harnesses of fuzz/ (preset "fuzz", clang 14) and runs each on its seed
# corpus for a bounded time, all at once. Fails when any harness finds a crash, a sanitizer
# report, a hang or a broken property; the input that found it is kept in
# build/fuzz/findings/<harness>/ (add it to fuzz/corpus/<harness>/ once it is mended).
#
#   scripts/fuzz.sh                 # every harness, 45 s each
#   FUZZ_SECONDS=3600 scripts/fuzz.sh case_file_fuzzer   # one harness, one hour
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${FUZZ_SECONDS:-45}
# GROVA_WERROR=ON (as scripts/test.sh sets it) fails the build on a warning.
cmake --preset fuzz -DGROVA_WERROR="${GROVA_WERROR:-OFF}" >/dev/null
cmake --build --preset fuzz -j "$(nproc)"

harnesses=("$@")
if [ ${#harnesses[@]} -eq 0 ]; then
  for corpus in fuzz/corpus/*/; do harnesses+=("$(basename "$corpus")"); done
fi

# Inputs found along the way grow a corpus in the build folder; the committed seeds are only read.
out=build/fuzz/runs
rm -rf "$out"
mkdir -p "$out"
# Scratch files of the harnesses go to memory where it can be had.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:allocator_may_return_null=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

pids=()
for h in "${harnesses[@]}"; do
  mkdir -p "$out/$h/corpus" "build/fuzz/findings/$h"
  build/fuzz/fuzz/"$h" "$out/$h/corpus" "fuzz/corpus/$h" \
    -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 -max_len=65536 \
    -print_final_stats=1 -artifact_prefix="build/fuzz/findings/$h/" \
    >"$out/$h/log" 2>&1 &
  pids+=($!)
done

failed=0
for i in "${!harnesses[@]}"; do
  h=${harnesses[$i]}
  if wait "${pids[$i]}"; then
    echo "fuzz: $h: no finding ($(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$out/$h/log" | grep -o '[0-9]*$') inputs in ${seconds} s)"
  else
    failed=1
    echo "fuzz: $h: FINDING (log $out/$h/log, input in build/fuzz/findings/$h/)"
    grep -E -A20 '^==[0-9]+==ERROR|property broken|runtime error|SUMMARY' "$out/$h/log" | head -60 || true
  fi
done
exit $failed
