#!/usr/bin/env bash
# Installs what is missing, checks the layout of the C++ files, builds
# everything and runs every test: once in a
# plain build, once under AddressSanitizer and UndefinedBehaviorSanitizer;
# then builds the Debian package and tests it. JOBS limits the parallel jobs.
# In each of the two passes the FAT tests (tests_fat, not part of CTest) run
# first: on this machine's kernel when it mounts FAT images, under the
# user-mode kernel of scripts/with-fat-kernel.sh otherwise; a FAT test that
# finds no FAT volume fails there rather than being skipped. The plain pass
# then cuts an import off three times under that kernel, as a power cut
# would (scripts/power-cut.sh). That kernel has
# too little address space for AddressSanitizer, so under it the sanitizer pass
# runs the FAT tests with UndefinedBehaviorSanitizer alone (build-ubsan/).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
# Every C++ file in the layout of .clang-format (clang-format only checks), and
# no include of a layer above a file's own.
bash scripts/lint.sh --format
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
jobs="${JOBS:-$(nproc)}"
export JOBS="$jobs"

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$jobs"
# clang-tidy's fault-finding checks over the program's sources and headers.
bash scripts/lint.sh --tidy
bash scripts/with-fat-kernel.sh --if-needed build/tests/tests_fat
# A few power cuts in the middle of an import under that kernel; the script
# run on its own makes many (README, "Power cuts").
bash scripts/power-cut.sh --cuts 3 --songs 3000 --library 200 build
ctest --test-dir build --output-on-failure -j "$jobs"

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DORVANTA_SANITIZE=ON -DORVANTA_BUILD_BENCH=OFF
cmake --build build-asan -j "$jobs"
export ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp"
if bash scripts/with-fat-kernel.sh --machine-mounts-fat; then
  bash scripts/with-fat-kernel.sh --if-needed build-asan/tests/tests_fat
else
  cmake -S . -B build-ubsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DORVANTA_SANITIZE=ON -DORVANTA_SANITIZERS=undefined \
    -DORVANTA_BUILD_UI=OFF -DORVANTA_BUILD_BENCH=OFF
  cmake --build build-ubsan -j "$jobs" --target tests_fat
  bash scripts/with-fat-kernel.sh build-ubsan/tests/tests_fat
fi
ctest --test-dir build-asan --output-on-failure -j "$jobs"

# The package (build-package/), and the library's place in it and in the
# portable build above.
bash tests/packaging/test-package.sh build
