#!/usr/bin/env bash
# Builds every target and runs every test: natively, the Windows builds under
# Wine, and the editor's window tests under a virtual X display.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
source scripts/display.sh

jobs=$(nproc)
werror=-DTORVIX_WERROR=ON
for preset in linux win32 win64; do
  echo "== build $preset"
  cmake --preset "$preset" "$werror" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
done

for preset in linux win32 win64; do
  echo "== test $preset"
  ctest --test-dir "build/$preset" -j "$jobs" --output-on-failure --timeout 900
done
