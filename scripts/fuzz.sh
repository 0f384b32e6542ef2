#!/usr/bin/env bash
# Builds the host-call fuzzer (clang, libFuzzer, address and undefined-
# behaviour sanitizers) and runs it for a bounded time from the committed
# seeds. Exits non-zero when an input crashes the plug-in or breaks a check;
# the input is kept in build/fuzz/artifacts.
#   scripts/fuzz.sh [SECONDS] [libFuzzer options...]   (default 60 s)
# e.g. scripts/fuzz.sh 1800 -fork=14 for a long run on 14 cores.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
shift $(( $# > 0 ? 1 : 0 ))
build=build/fuzz

cmake -S fuzz -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$build"

# New inputs go to a corpus in the build folder; the seeds stay as committed.
mkdir -p "$build/corpus" "$build/artifacts"
export LSAN_OPTIONS="suppressions=$PWD/fuzz/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1"
"$build/torvix_host_calls_fuzzer" "$build/corpus" fuzz/corpus \
  -max_total_time="$seconds" -timeout=20 -print_final_stats=1 \
  -artifact_prefix="$build/artifacts/" "$@"
