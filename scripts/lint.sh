#!/usr/bin/env bash
# The project's gates over its C++ files. Exits non-zero when one finds
# something.
#
#   scripts/lint.sh            all three
#   scripts/lint.sh --format   the layout check (clang-format, nothing changed) and the layer check
#   scripts/lint.sh --tidy     clang-tidy over the program's own sources and headers, as the build in
#                              build/ compiles them (build/compile_commands.json)
#   scripts/lint.sh --naming [BASE]
#                              no gate, and not part of "all": the naming rules of the README
#                              (scripts/naming.clang-tidy) on the lines of the program's own files
#                              changed since BASE (HEAD when none is given: the uncommitted change),
#                              new files whole; exits 1 when it reports anything
#
# The layer check fails when a file of a layer includes a header of a layer
# that scripts/layers.txt does not let it use.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
mode="${1:-all}"

declare -A allowed=()
layers=()
while read -r folder uses; do
  [[ -z "$folder" || "$folder" == \#* ]] && continue
  layers+=("$folder")
  allowed[$folder]=" $folder $uses "
done < scripts/layers.txt
layer_pattern=$(IFS='|'; echo "${layers[*]}")

status=0
if [ "$mode" = all ] || [ "$mode" = --format ]; then
  mapfile -t files < <(git ls-files '*.cpp' '*.h')
  if ! clang-format --dry-run --Werror "${files[@]}"; then
    echo "lint: run 'clang-format -i' on the files above" >&2
    status=1
  fi
  for layer in "${layers[@]}"; do
    while IFS=: read -r file line used; do
      if [[ "${allowed[$layer]}" != *" $used "* ]]; then
        echo "$file:$line: a file of $layer/ includes a header of $used/, which scripts/layers.txt does not let $layer/ use" >&2
        status=1
      fi
    done < <(git ls-files "$layer/*.cpp" "$layer/*.h" |
             xargs -r grep -HnE "^[[:space:]]*#[[:space:]]*include[[:space:]]*[\"<]($layer_pattern)/" |
             sed -E "s/^([^:]+):([0-9]+):.*include[[:space:]]*[\"<]([a-z_]+)\/.*/\1:\2:\3/")
  done
fi

if [ "$mode" = all ] || [ "$mode" = --tidy ]; then
  if [ ! -f build/compile_commands.json ]; then
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  fi
  dirs=("${layers[@]/%//*.cpp}")
  mapfile -t sources < <(git ls-files "${dirs[@]}")
  # Qt's generated sources must exist before the windows' files can be read.
  cmake --build build --target orvanta_ui_autogen >/dev/null 2>&1 || true
  # clang-tidy reads GCC's command lines, whose GCC-only warning options it
  # does not know. It matches the header filter against a header's absolute path, so
  # it is anchored at this checkout: the layers' own headers, nothing of the
  # system's or of the build's generated ones.
  report=$(printf '%s\n' "${sources[@]}" |
           xargs -P "${JOBS:-$(nproc)}" -n 4 clang-tidy -p build --quiet --extra-arg=-Wno-unknown-warning-option --header-filter="^$root/($layer_pattern)/" 2>/dev/null |
           grep -E '(warning|error):' | sort -u || true)
  if [ -n "$report" ]; then
    printf '%s\n' "$report"
    status=1
  fi
fi
if [ "$mode" = --naming ]; then
  base="${2:-HEAD}"
  git rev-parse --verify --quiet "$base^{commit}" >/dev/null || { echo "lint: no commit $base" >&2; exit 2; }
  if [ ! -f build/compile_commands.json ]; then
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  fi
  cmake --build build --target orvanta_ui_autogen >/dev/null 2>&1 || true
  patterns=()
  for layer in "${layers[@]}"; do patterns+=("$layer/*.cpp" "$layer/*.h"); done
  mapfile -t changed < <(git diff --name-only --diff-filter=AMR -M "$base" -- "${patterns[@]}")
  mapfile -t added < <(git ls-files --others --exclude-standard -- "${patterns[@]}")
  files=("${changed[@]}" "${added[@]}")
  [ "${#files[@]}" -eq 0 ] && exit 0
  # clang-tidy's line filter: each changed file with the lines the change
  # gives it (a new file, all of them; a moved file, only what changed in
  # it), matched against the end of a diagnostic's path.
  filter=$( {
    git diff -U0 -M "$base" -- "${patterns[@]}" |
      awk '/^\+\+\+ / { file = ($2 == "/dev/null" ? "" : substr($2, 3)) }
           /^@@ / && file != "" { split(substr($3, 2), at, ","); print file, at[1], (2 in at ? at[2] : 1) }'
    for file in "${added[@]}"; do echo "$file 1 $(wc -l < "$file")"; done
  } | awk -v root="$root" '
      $3 > 0 { ranges[$1] = ranges[$1] (ranges[$1] == "" ? "" : ",") "[" $2 "," $2 + $3 - 1 "]" }
      END { printf "["; n = 0
            for (f in ranges) printf "%s{\"name\":\"%s/%s\",\"lines\":[%s]}", (n++ ? "," : ""), root, f, ranges[f]
            printf "]" }')
  [ "$filter" = "[]" ] && exit 0
  # A lambda's parameters are locals by the README's rule, which clang-tidy
  # cannot tell from a function's: findings on a parameter that a lambda's
  # "](" precedes on its line are left out.
  report=$(printf '%s\n' "${files[@]}" |
           xargs -P "${JOBS:-$(nproc)}" -n 4 clang-tidy -p build --quiet --config-file=scripts/naming.clang-tidy \
             --extra-arg=-Wno-unknown-warning-option --header-filter="^$root/($layer_pattern)/" \
             --line-filter="$filter" 2>/dev/null |
           grep -E '^[^ ]+:[0-9]+:[0-9]+: (warning|error):' | sort -u |
           while IFS= read -r finding; do
             if [[ "$finding" == *"invalid case style for parameter"* ]]; then
               IFS=: read -r file line column _ <<<"$finding"
               before=$(sed -n "${line}p" "$file" | cut -c "1-$((column - 1))")
               [[ "$before" == *"]("* || "$before" == *"] ("* ]] && continue
             fi
             printf '%s\n' "$finding"
           done || true)
  if [ -n "$report" ]; then
    printf '%s\n' "$report"
    status=1
  fi
fi
exit "$status"
