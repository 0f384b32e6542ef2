#!/usr/bin/env bash
# Builds the host-call fuzzers (clang, libFuzzer, address and undefined-
# behaviour sanitizers), one each for the VST 2, CLAP and VST 3 entry points,
# and runs them side by side for a bounded time from the committed seeds. Exits non-zero when an input crashes the plug-in or breaks a check;
# the input is kept in build/fuzz/artifacts.
#   scripts/fuzz.sh [SECONDS] [libFuzzer options...]   (default 60 s)
# e.g. scripts/fuzz.sh 1800 -fork=14 for a long run on 14 cores.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
shift $(( $# > 0 ? 1 : 0 ))
build=build/fuzz

cmake -S fuzz -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$build" >"$build.log" 2>&1 || { cat "$build.log"; exit 1; }

# New inputs go to corpora in the build folder; the seeds stay as committed.
mkdir -p "$build/corpus" "$build/clap-corpus" "$build/vst3-corpus" "$build/artifacts"
export LSAN_OPTIONS="suppressions=$PWD/fuzz/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1"
run() {
  local fuzzer=$1 corpus=$2 seeds=$3
  shift 3
  "$build/$fuzzer" "$build/$corpus" "$seeds" \
    -max_total_time="$seconds" -timeout=20 -print_final_stats=1 \
    -artifact_prefix="$build/artifacts/$fuzzer-" "$@" >"$build/$fuzzer.log" 2>&1
}
run torvix_host_calls_fuzzer corpus fuzz/corpus "$@" &
vst2=$!
run torvix_vst3_calls_fuzzer vst3-corpus fuzz/vst3-corpus "$@" &
vst3=$!
status=0
run torvix_clap_calls_fuzzer clap-corpus fuzz/clap-corpus "$@" || status=$?
wait "$vst2" || status=$?
wait "$vst3" || status=$?
for fuzzer in torvix_host_calls_fuzzer torvix_clap_calls_fuzzer torvix_vst3_calls_fuzzer; do
  echo "-- $fuzzer"
  # A failure's report (the sanitizer's or libFuzzer's) comes before the stats.
  grep -m 1 -A 40 -E '^==[0-9]+==|^SUMMARY|deadly signal' "$build/$fuzzer.log" || true
  tail -n 6 "$build/$fuzzer.log"
done
exit "$status"
