#!/usr/bin/env bash
# Builds every target and runs every test: natively, the Windows builds under
# Wine, the editor's window tests under a virtual X display, the thread tests
# under ThreadSanitizer and a bounded run of the host-call fuzzers; then
# compares the audio of all eight programs across the three targets.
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
bash scripts/fuzz.sh "${TORVIX_FUZZ_SECONDS:-60}"

for preset in linux win32 win64; do
  echo "== test $preset"
  ctest --test-dir "build/$preset" -j "$jobs" --output-on-failure --timeout 900
done

echo "== the same audio on every target"
hashes() { tr -d '\r' | grep '^program '; }
linux=$(build/linux/program_hashes build/linux/torvix.so | hashes)
win32=$(cd build/win32 && wine program_hashes.exe torvix.dll | hashes)
win64=$(cd build/win64 && wine program_hashes.exe torvix.dll | hashes)
echo "$linux"
if [ "$(echo "$linux" | wc -l)" -ne 8 ] || [ "$linux" != "$win32" ] || [ "$linux" != "$win64" ]; then
  echo "the targets' outputs differ:" >&2
  diff <(echo "$linux") <(echo "$win32") >&2 || true
  diff <(echo "$linux") <(echo "$win64") >&2 || true
  exit 1
fi
echo "linux, win32 and win64 agree"
