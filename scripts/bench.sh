#!/usr/bin/env bash
# Builds the benchmarks with optimisation and runs each of them (or only those
# whose names are given, e.g. scripts/bench.sh browser).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DORVANTA_BUILD_BENCH=ON
cmake --build build-bench -j "$(nproc)"
names=("$@")
if [ ${#names[@]} -eq 0 ]; then
  for f in build-bench/bench/bench_*; do names+=("$(basename "$f" | sed 's/^bench_//')"); done
fi
for n in "${names[@]}"; do
  echo "== bench_$n"
  "build-bench/bench/bench_$n"
done
