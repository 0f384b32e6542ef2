#!/usr/bin/env bash
# Builds the plug-in and the race tests with ThreadSanitizer into build/tsan
# and runs them on the test display: automation, audio and the editor's
# thread together, the CLAP and VST 3 audio and main threads, and the
# editor's close racing update. Any report fails.
set -euo pipefail
cd "$(dirname "$0")/.."

source scripts/display.sh
build=build/tsan
tests=(thread_safety_tests editor_race_tests clap_thread_tests vst3_thread_tests)

cmake --preset linux -B "$build" -DTORVIX_TSAN=ON -DTORVIX_BENCH=OFF -DTORVIX_WERROR=ON >/dev/null
cmake --build "$build" -j "$(nproc)" --target torvix torvix_clap torvix_vst3 "${tests[@]}"

export TORVIX_PLUGIN="$PWD/$build/torvix.so"
export TORVIX_CLAP="$PWD/$build/torvix.clap"
# The VST 3 tests find build/tsan/Torvix.vst3 beside the VST 2 library.
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1"
for t in "${tests[@]}"; do
  echo "== $t (ThreadSanitizer)"
  "$build/$t"
done
