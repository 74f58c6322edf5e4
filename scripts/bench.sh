#!/usr/bin/env bash
# Builds the benchmarks with optimisation and runs each of them (or only those
# whose names are given, e.g. scripts/bench.sh browser). export_fat and
# export_unchanged mount FAT32 images: they run under the user-mode kernel of
# with-fat-kernel.sh where this machine's own kernel cannot mount them.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DORVANTA_BUILD_BENCH=ON
cmake --build build-bench -j "${JOBS:-$(nproc)}"
names=("$@")
if [ ${#names[@]} -eq 0 ]; then
  for f in build-bench/bench/bench_*; do names+=("$(basename "$f" | sed 's/^bench_//')"); done
fi
for n in "${names[@]}"; do
  echo "== bench_$n"
  # The FLAC import is measured against beets too, installed for it alone.
  if [ "$n" = import_flac ] && ! command -v beet >/dev/null; then
    apt-get install -y -q beets >/dev/null || echo "beets could not be installed: left out"
  fi
  if [ "$n" = export_fat ] || [ "$n" = export_unchanged ]; then
    bash scripts/with-fat-kernel.sh --if-needed "build-bench/bench/bench_$n"
  else
    "build-bench/bench/bench_$n"
  fi
done
