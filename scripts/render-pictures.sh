#!/usr/bin/env bash
# Renders the windows, the report's pages (screen and PDF) and the standard dialogs to PNG
# files in the folder given (default /tmp/grova-pictures), to look at them as a user would.
set -euo pipefail
cd "$(dirname "$0")/.."
folder="${1:-/tmp/grova-pictures}"
cmake --preset dev >/dev/null
cmake --build --preset dev --target render_pictures
build/dev/tests/render_pictures "$folder"
