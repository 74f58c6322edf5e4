#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) in build-fuzz/ and runs one of them.
#
#   scripts/fuzz.sh [TARGET [SECONDS [libFuzzer options...]]]
#   scripts/fuzz.sh tag_engine 600            # ten minutes
#   FUZZ_WORKERS=4 scripts/fuzz.sh tag_engine 600
#   scripts/fuzz.sh player_record 600         # the player's record and index files
#
# The corpus lives in build-fuzz/corpus/TARGET and starts from the seeds that
# fuzz_seeds writes; crashes are saved in build-fuzz/artifacts/.
set -euo pipefail
cd "$(dirname "$0")/.."
target="${1:-tag_engine}"
seconds="${2:-60}"
shift $(( $# > 2 ? 2 : $# ))
workers="${FUZZ_WORKERS:-1}"

bash scripts/install-deps.sh
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DORVANTA_BUILD_FUZZERS=ON -DORVANTA_SANITIZE=ON -DORVANTA_BUILD_UI=OFF -DORVANTA_BUILD_BENCH=OFF \
  -DCMAKE_C_FLAGS="-fsanitize=fuzzer-no-link" -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link"
cmake --build build-fuzz -j "$(nproc)" --target "fuzz_${target}" fuzz_seeds

corpus="build-fuzz/corpus/${target}"
mkdir -p "$corpus" build-fuzz/artifacts
build-fuzz/fuzz/fuzz_seeds "$corpus" "$target"

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:allocator_may_return_null=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
args=(-max_total_time="$seconds" -rss_limit_mb=2048 -malloc_limit_mb=512 -timeout=10
      -artifact_prefix=build-fuzz/artifacts/ -print_final_stats=1)
[ "$workers" -gt 1 ] && args+=(-fork="$workers" -ignore_crashes=0)
exec "build-fuzz/fuzz/fuzz_${target}" "${args[@]}" "$@" "$corpus"
