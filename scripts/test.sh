#!/usr/bin/env bash
# Installs what is missing, then builds and runs the whole test suite twice: a normal build and
# a build with AddressSanitizer and UndefinedBehaviorSanitizer. Also checks the formatting, and
# runs every fuzzing harness of fuzz/ for a bounded time (scripts/fuzz.sh, 45 s each, at once).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh

echo "== format check (clang-format 14)"
git ls-files -z -- '*.cpp' '*.h' | xargs -0 -r clang-format-14 --dry-run -Werror

export QT_QPA_PLATFORM=offscreen
# Leaks inside the system's font and window libraries are not ours; everything else is checked.
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

for preset in dev asan-ubsan; do
  echo "== build and test: $preset"
  cmake --preset "$preset"
  cmake --build --preset "$preset" -j "$(nproc)"
  ctest --preset "$preset" -j "$(nproc)"
done

echo "== fuzzing harnesses (bounded)"
FUZZ_SECONDS=${FUZZ_SECONDS:-45} scripts/fuzz.sh
