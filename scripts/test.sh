#!/usr/bin/env bash
# Builds every target and runs every test: natively, the Windows builds under
# Wine, the editor's window tests under a virtual X display, the thread tests
# under ThreadSanitizer and a bounded run of the host-call fuzzers.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
source scripts/display.sh

jobs=$(nproc)
for preset in linux win32 win64; do
  echo "== build $preset"
  cmake --preset "$preset" -DTORVIX_WERROR=ON >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
done

echo "== threads under ThreadSanitizer"
bash scripts/tsan.sh

echo "== fuzzing host calls for ${TORVIX_FUZZ_SECONDS:-60} s"
bash scripts/fuzz.sh "${TORVIX_FUZZ_SECONDS:-60}" 2>&1 | tail -n 14

for preset in linux win32 win64; do
  echo "== test $preset"
  ctest --test-dir "build/$preset" -j "$jobs" --output-on-failure --timeout 900
done
