#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: once in a
# plain build, once under AddressSanitizer and UndefinedBehaviorSanitizer;
# then builds the Debian package and tests it. JOBS limits the parallel jobs.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
jobs="${JOBS:-$(nproc)}"
export JOBS="$jobs"

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DORVANTA_SANITIZE=ON -DORVANTA_BUILD_BENCH=OFF
cmake --build build-asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j "$jobs"

# The package (build-package/), and the library's place in it and in the
# portable build above.
bash tests/packaging/test-package.sh build
