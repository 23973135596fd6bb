#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset release
# The program and its solver only; the tests are built by scripts/test.sh.
cmake --build --preset release --target GROVA-Zude grova_solver
exec build/release/bin/GROVA-Zude
