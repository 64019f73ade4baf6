#!/usr/bin/env bash
# Builds the key fuzzer and the journal fuzzer with clang (in build-fuzz/, or $FUZZ_BUILD) and
# runs them for a bounded time: fuzz/run.sh [SECONDS] (default 120). JOBS=N runs N fuzzing
# processes at once. A journal that failed: FUZZ_VERBOSE=1 build-fuzz/journal_fuzzer FILE.
# What it finds lands in build-fuzz/crashes/; `build/soak --script FILE` replays one with the
# same checks and prints its keys for a regression case in tests/soak/soak_test.cpp.
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-120}
build=${FUZZ_BUILD:-${src}/build-fuzz}
jobs=${JOBS:-1}

cmake -S "${src}" -B "${build}" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ -DBUILD_FUZZERS=ON -DWERROR=ON >/dev/null
cmake --build "${build}" --target key_fuzzer journal_fuzzer
mkdir -p "${build}/corpus" "${build}/journal-corpus" "${build}/crashes"
fork=()
[ "${jobs}" -gt 1 ] && fork=(-fork="${jobs}" -ignore_crashes=1)
# The journal read at the start gets a sixth of the time (at least 10 s); the keys the rest.
journal_seconds=$((seconds / 6 > 10 ? seconds / 6 : 10))
"${build}/journal_fuzzer" -max_total_time="${journal_seconds}" -max_len=4096 -timeout=30 \
  -rss_limit_mb=2048 -dict="${src}/fuzz/journal.dict" -artifact_prefix="${build}/crashes/journal-" -print_final_stats=1 \
  "${fork[@]}" "${build}/journal-corpus" "${src}/fuzz/journal_seeds"
# A replay step costs three pauses of 3,000,001 counts; -timeout is per input.
exec "${build}/key_fuzzer" -max_total_time="$((seconds - journal_seconds))" -max_len=512 -timeout=60 \
  -rss_limit_mb=2048 -dict="${src}/fuzz/keys.dict" -artifact_prefix="${build}/crashes/" \
  -print_final_stats=1 "${fork[@]}" "${build}/corpus" "${src}/fuzz/seeds"
