#!/usr/bin/env bash
# The layout check (clang-format, nothing changed) over every C++ file of the
# repository, then clang-tidy over the program's own sources as the build
# compiles them (build/compile_commands.json). Exits non-zero when either finds
# something.
#
#   scripts/lint.sh            both
#   scripts/lint.sh --format   the layout check only (the test command runs this)
set -euo pipefail
cd "$(dirname "$0")/.."

status=0
mapfile -t files < <(git ls-files '*.cpp' '*.h')
if ! clang-format --dry-run --Werror "${files[@]}"; then
  echo "lint: run 'clang-format -i' on the files above" >&2
  status=1
fi
[ "${1:-}" = "--format" ] && exit "$status"

if [ ! -f build/compile_commands.json ]; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
mapfile -t sources < <(git ls-files 'common/*.cpp' 'platform/*.cpp' 'tags/*.cpp' 'database/*.cpp' 'import/*.cpp' \
                                     'browser/*.cpp' 'device_export/*.cpp' 'ui/*.cpp' 'cli/*.cpp' 'app/*.cpp')
# Qt's generated sources must exist before the windows' files can be read.
cmake --build build --target orvanta_ui_autogen >/dev/null 2>&1 || true
report=$(printf '%s\n' "${sources[@]}" | xargs -P "$(nproc)" -n 4 clang-tidy -p build --quiet 2>/dev/null |
         grep -E '(warning|error):' | sort -u || true)
if [ -n "$report" ]; then
  printf '%s\n' "$report"
  status=1
fi
exit "$status"
