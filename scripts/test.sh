#!/usr/bin/env bash
# Installs what is missing, then builds and runs the whole test suite twice: a normal build and
# a build with AddressSanitizer, LeakSanitizer and UndefinedBehaviorSanitizer. Then the tests
# of the solver, the run library and the post-processing under ThreadSanitizer (the windows
# are not built there). Also checks the formatting, and runs every fuzzing harness of fuzz/ for
# a bounded time (scripts/fuzz.sh, 45 s each, at once).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh

echo "== format check (clang-format 14)"
git ls-files -z -- '*.cpp' '*.h' | xargs -0 -r clang-format-14 --dry-run -Werror

# Every build here treats a warning in the project's own code as an error (scripts/fuzz.sh
# reads the same variable for the fuzzing build).
export GROVA_WERROR=ON

export QT_QPA_PLATFORM=offscreen
# Leaks are checked in every test; what Qt, the fonts and the window system's libraries keep
# until the process ends, by design, is listed in scripts/lsan.supp.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

for preset in dev asan-ubsan; do
  echo "== build and test: $preset"
  cmake --preset "$preset" -DGROVA_WERROR="$GROVA_WERROR"
  cmake --build --preset "$preset" -j "$(nproc)"
  ctest --preset "$preset" -j "$(nproc)"
done

echo "== build and test: tsan (the solver's, the run library's and the post-processing's tests)"
cmake --preset tsan -DGROVA_WERROR="$GROVA_WERROR"
cmake --build --preset tsan -j "$(nproc)"
# ThreadSanitizer needs the fixed memory layout of a process without address randomisation.
setarch "$(uname -m)" -R ctest --preset tsan -j "$(nproc)"

echo "== fuzzing harnesses (bounded)"
FUZZ_SECONDS=${FUZZ_SECONDS:-45} scripts/fuzz.sh
