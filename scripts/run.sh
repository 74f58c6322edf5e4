#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it. Its library,
# Database.db, lies beside the program in build/bin/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$(nproc)" --target orvanta orvanta-cli
exec build/bin/orvanta "$@"
