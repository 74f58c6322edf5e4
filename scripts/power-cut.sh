#!/usr/bin/env bash
# Power cuts in the middle of an import, under the user-mode kernel of
# with-fat-kernel.sh. The library (orvanta-cli and its Database.db, holding
# the songs of a first folder) lies on ext4 in a disk image; the kernel runs
# orvanta-cli add-folder on a second folder and is cut off, every process of
# it killed at once, at moments spread over the import's course. After each
# cut a fresh kernel mounts the image (the file system's journal is replayed)
# and tests_power_cut checks the library: PRAGMA integrity_check, every
# command opens it, and its songs are a prefix of the import, each whole; then
# e2fsck checks the image. Each cut starts from the same image.
#
#   scripts/power-cut.sh [--cuts N] [--songs N] [--library N] [BUILD]
#
# Defaults: 24 cuts of an import of 15000 songs into a library of 1000, with
# the programs of build/ (BUILD). The test command runs 3 cuts of 3000 songs
# into 200. Prints a line for each cut and the counts at the end; exits 1 when
# a check failed. FAT_KERNEL_MEM and FAT_KERNEL_TIMEOUT apply to each boot.
set -euo pipefail
cd "$(dirname "$0")/.."
me="power-cut.sh"

cuts=24
songs=15000
library=1000
build=build
while [ $# -gt 0 ]; do
  case "$1" in
    --cuts) cuts="$2"; shift 2 ;;
    --songs) songs="$2"; shift 2 ;;
    --library) library="$2"; shift 2 ;;
    -*) echo "$me: unknown option $1" >&2; exit 2 ;;
    *) build="$1"; shift ;;
  esac
done
for n in "$cuts" "$songs" "$library"; do
  [[ "$n" =~ ^[1-9][0-9]*$ ]] || { echo "$me: $n is no count" >&2; exit 2; }
done
case "$build" in
  /*) ;;
  *) build="$PWD/$build" ;;
esac
cli="$build/bin/orvanta-cli"
checks="$build/tests/tests_power_cut"
for program in "$cli" "$checks"; do
  [ -x "$program" ] || { echo "$me: $program is missing (build the tests first)" >&2; exit 2; }
done
export PATH="$PATH:/usr/sbin:/sbin"
command -v mkfs.ext4 >/dev/null && command -v e2fsck >/dev/null ||
  { echo "$me: mkfs.ext4 and e2fsck are missing (Debian package e2fsprogs)" >&2; exit 2; }

work="$(mktemp -d "${TMPDIR:-/tmp}/power-cut.XXXXXX")"
trap 'rm -rf "$work"' EXIT
mkdir "$work/mnt" "$work/player" "$work/root"

# The songs, and the library of the first folder built here, then put with
# its program into the image.
"$checks" make-songs "$work/library" library "$library"
"$checks" make-songs "$work/import" import "$songs"
cp "$cli" "$work/root/orvanta-cli"
"$work/root/orvanta-cli" add-folder "$work/library" >/dev/null
truncate -s 256M "$work/first.img"
mkfs.ext4 -q -F -d "$work/root" "$work/first.img"

# Runs a command under the kernel with the image attached and mounted at
# $work/mnt; the command's own words follow.
under_kernel() {
  FAT_KERNEL_DISK="$work/disk.img" bash scripts/with-fat-kernel.sh bash -c \
    "mount \"\$ORVANTA_KERNEL_DISK\" '$work/mnt' && $1"
}
import_command="touch '$work/started' && '$work/mnt/orvanta-cli' add-folder '$work/import' >/dev/null"

# A fresh boot's checks of the image; prints the songs committed.
check() {
  local log="$work/check.log" status=0
  if ! ORVANTA_POWER_CUT_LIBRARY="$work/mnt" ORVANTA_POWER_CUT_IMPORT="$work/library:$work/import" \
    ORVANTA_POWER_CUT_PLAYER="$work/player" under_kernel \
    "mount -t tmpfs tmpfs '$work/player' && '$checks' --gtest_brief=1; s=\$?; umount '$work/player'; umount '$work/mnt'; exit \$s" \
    >"$log" 2>&1; then
    status=1
  fi
  if ! e2fsck -fn "$work/disk.img" >>"$log" 2>&1; then
    echo "e2fsck finds the file system damaged" >>"$log"
    status=1
  fi
  committed="$(grep -o 'Committed [0-9]*' "$log" | grep -o '[0-9]*' || echo '?')"
  [ "$status" = 0 ] || sed 's/^/    /' "$log" | head -n 60
  return "$status"
}

# The whole import once, uncut: how long it takes from its start (the
# moment the cuts count from), and that the checks pass.
cp --sparse=always "$work/first.img" "$work/disk.img"
under_kernel "s=\$(date +%s.%N) && $import_command && echo \$s \$(date +%s.%N) >'$work/took'; s=\$?; umount '$work/mnt'; exit \$s"
span=$(awk '{ printf "%.2f", $2 - $1 }' "$work/took")
failed=0
if check; then
  echo "uncut: $committed of $songs songs in $span s"
else
  echo "uncut: the checks failed"
  failed=1
fi
rm -f "$work/started"

whole=0
ended=0
least=""
most=""
for i in $(seq "$cuts"); do
  moment=$(awk -v d="$span" -v i="$i" -v n="$cuts" 'BEGIN { printf "%.2f", d * i / (n + 1) }')
  cp --sparse=always "$work/first.img" "$work/disk.img"
  set +e
  FAT_KERNEL_CUT_AFTER="$moment" FAT_KERNEL_CUT_FROM="$work/started" under_kernel "$import_command" >/dev/null 2>&1
  cut_status=$?
  set -e
  rm -f "$work/started"
  what="cut $i at $moment s"
  if [ "$cut_status" != 137 ]; then
    what="$what (the import ended first, status $cut_status)"
    ended=$((ended + 1))
  fi
  if check; then
    whole=$((whole + 1))
    echo "$what: library whole, $committed of $songs songs committed"
    if [ "$cut_status" = 137 ]; then
      if [ -z "$least" ] || [ "$committed" -lt "$least" ]; then least=$committed; fi
      if [ -z "$most" ] || [ "$committed" -gt "$most" ]; then most=$committed; fi
    fi
  else
    echo "$what: the checks failed"
    failed=1
  fi
done
echo "$cuts cuts of an import of $songs songs into a library of $library ($ended of them after its end):" \
  "$whole libraries whole (integrity check, every command, the songs a prefix of the import)," \
  "$((cuts - whole)) damaged; songs committed at the cuts: ${least:-none} to ${most:-none}"
exit "$failed"
