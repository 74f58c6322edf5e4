#!/usr/bin/env bash
# Runs a command under a user-mode Linux kernel that can mount FAT volumes, for
# machines whose own kernel has no vfat (or no loop devices):
#
#   scripts/with-fat-kernel.sh [--if-needed] COMMAND [ARGS...]
#   scripts/with-fat-kernel.sh --machine-mounts-fat
#
# With --if-needed, COMMAND runs directly when this machine's own kernel mounts
# a FAT image (and the caller is root), and under the user-mode kernel only
# otherwise. Either way ORVANTA_FAT_REQUIRED=1 is set for it, so that a FAT
# test that finds no FAT volume fails instead of being skipped.
# --machine-mounts-fat only answers, by its exit status, whether the machine's
# own kernel mounts a FAT image for this caller.
#
# AddressSanitizer does not run in this kernel: its processes have 512 GiB of
# address space (three-level page tables), and the sanitizer needs its shadow
# memory up to 16 TiB and its heap at 96 TiB, fixed in its runtime; no mem=
# size or ASAN_OPTIONS setting changes that. UndefinedBehaviorSanitizer does.
#
# The kernel (Debian's user-mode-linux package, linux.uml) runs as an ordinary
# process with the machine's own file system as its root (hostfs "/"), loads
# loop, fat, vfat, nls_cp437 and nls_iso8859-1, and runs COMMAND as root in the
# caller's working directory. COMMAND's standard output and standard error
# reach the caller's; its standard input is empty. The script returns
# COMMAND's exit status, 124 when it did not end in time, and 125 when the
# kernel could not run it (the kernel's console is printed then).
#
# COMMAND's standard output and standard error are terminals in the kernel (its
# consoles); TERM is carried over as the caller has it, or left unset.
#
# A disk image can be attached as the kernel's first block device, and the
# kernel can be cut off at a given moment as a power cut ends a machine (every
# process of it killed at once; what it had not yet written to the image is
# lost): see FAT_KERNEL_DISK and FAT_KERNEL_CUT_AFTER. Either always uses the
# user-mode kernel, --if-needed or not. The kernel has ext4 built in.
#
# Carried into the kernel: PATH, HOME, USER, TMPDIR, TERM, LANG, TZ, CI,
# QT_QPA_PLATFORM, the sanitizer options (ASAN_OPTIONS, UBSAN_OPTIONS,
# LSAN_OPTIONS), every GTEST_*, LC_* and ORVANTA_* variable, and the names
# listed in FAT_KERNEL_ENV.
#
# Settings (environment):
#   FAT_KERNEL_TIMEOUT  seconds before the kernel is stopped (default 1800)
#   FAT_KERNEL_MEM      the kernel's memory (default 1536M; an AddressSanitizer
#                       build runs in it as it is)
#   FAT_KERNEL_VERBOSE  1: print the kernel's console after the command
#   FAT_KERNEL_ENV      further variable names to carry in, separated by spaces
#   FAT_KERNEL_DISK     an image file attached as the kernel's block device ubd0;
#                       COMMAND finds the device at the path in ORVANTA_KERNEL_DISK
#   FAT_KERNEL_CUT_AFTER seconds (decimals allowed) after which the kernel is cut
#                       off; the script then returns 137 and COMMAND's status is lost
#   FAT_KERNEL_CUT_FROM a file whose appearance (COMMAND makes it) starts the count
#                       of FAT_KERNEL_CUT_AFTER instead of the kernel's start
set -euo pipefail

me="with-fat-kernel.sh"
fail() {
  echo "$me: $*" >&2
  exit 125
}

if_needed=0
query=0
case "${1:-}" in
  --if-needed) if_needed=1; shift ;;
  --machine-mounts-fat) query=1; shift ;;
esac
[ $# -gt 0 ] || [ "$query" = 1 ] || fail "usage: $me [--if-needed] COMMAND [ARGS...] | --machine-mounts-fat"
export ORVANTA_FAT_REQUIRED=1

# Whether this machine's own kernel mounts a FAT image here and now.
machine_mounts_fat() {
  [ "$(id -u)" -eq 0 ] || return 1
  command -v mkfs.vfat >/dev/null 2>&1 || PATH="/usr/sbin:/sbin:$PATH" command -v mkfs.vfat >/dev/null 2>&1 || return 1
  local probe mounted=1
  probe="$(mktemp -d "${TMPDIR:-/tmp}/fat-probe.XXXXXX")" || return 1
  if truncate -s 2M "$probe/image" && PATH="/usr/sbin:/sbin:$PATH" mkfs.vfat "$probe/image" >/dev/null 2>&1 &&
    mkdir "$probe/mnt" && mount -t vfat -o loop "$probe/image" "$probe/mnt" 2>/dev/null; then
    umount "$probe/mnt"
    mounted=0
  fi
  rm -rf "$probe"
  return $mounted
}
if [ "$query" = 1 ]; then
  machine_mounts_fat
  exit $?
fi
if [ "$if_needed" = 1 ] && [ -z "${FAT_KERNEL_DISK:-}${FAT_KERNEL_CUT_AFTER:-}" ] && machine_mounts_fat; then
  exec "$@"
fi
disk="${FAT_KERNEL_DISK:-}"
cut_after="${FAT_KERNEL_CUT_AFTER:-}"
cut_from="${FAT_KERNEL_CUT_FROM:-}"
if [ -n "$disk" ]; then
  [ -f "$disk" ] && [ -w "$disk" ] || fail "FAT_KERNEL_DISK=$disk is no writable image file"
  disk="$(realpath "$disk")"
fi
[ -z "$cut_after" ] || [[ "$cut_after" =~ ^[0-9]+(\.[0-9]+)?$ ]] || fail "FAT_KERNEL_CUT_AFTER=$cut_after is no number of seconds"

timeout_seconds="${FAT_KERNEL_TIMEOUT:-1800}"
memory="${FAT_KERNEL_MEM:-1536M}"

kernel="$(command -v linux.uml || true)"
[ -n "$kernel" ] || fail "the user-mode Linux kernel linux.uml is not installed (Debian package user-mode-linux; scripts/install-deps.sh installs it)"
version="$("$kernel" --version 2>/dev/null | head -n 1)"
modules="/usr/lib/uml/modules/$version/kernel"
module_files=(drivers/block/loop.ko fs/fat/fat.ko fs/fat/vfat.ko fs/nls/nls_cp437.ko fs/nls/nls_iso8859-1.ko)
for m in "${module_files[@]}"; do
  [ -f "$modules/$m" ] || fail "the kernel module $modules/$m is missing (package user-mode-linux, kernel version \"$version\")"
done
insmod="$(PATH="/usr/sbin:/sbin:$PATH" command -v insmod || true)"
[ -n "$insmod" ] || fail "insmod is not installed (Debian package kmod; scripts/install-deps.sh installs it)"

# The kernel keeps its memory in a file that it maps with execute rights; it
# takes the folder from TMPDIR. Use one that is writable, not noexec, and has
# room for all of the memory (a container's small /dev/shm has not).
memory_bytes() {
  local n="${memory%[KkMmGg]}"
  case "$memory" in
    *[Kk]) echo $((n * 1024)) ;;
    *[Mm]) echo $((n * 1024 * 1024)) ;;
    *[Gg]) echo $((n * 1024 * 1024 * 1024)) ;;
    *) echo "$n" ;;
  esac
}
[[ "$memory" =~ ^[0-9]+[KkMmGg]?$ ]] || fail "FAT_KERNEL_MEM=$memory is no size such as 1536M or 2G"
usable_for_memory() {
  [ -d "$1" ] && [ -w "$1" ] || return 1
  findmnt -n -o OPTIONS --target "$1" 2>/dev/null | tr ',' '\n' | grep -qx noexec && return 1
  local free
  free="$(df -P -k "$1" 2>/dev/null | awk 'NR == 2 { print $4 }')"
  [ -n "$free" ] && [ $((free * 1024)) -ge "$(memory_bytes)" ]
}
memory_dir=""
for d in "${TMPDIR:-}" /dev/shm /tmp /var/tmp; do
  if [ -n "$d" ] && usable_for_memory "$d"; then
    memory_dir="$d"
    break
  fi
done
[ -n "$memory_dir" ] || fail "no folder for the kernel's memory file ($memory): TMPDIR, /dev/shm, /tmp and /var/tmp are all missing, read-only, mounted noexec or too small"

work="$(mktemp -d "${TMPDIR:-/tmp}/fat-kernel.XXXXXX")" || fail "cannot create a temporary folder"
kernel_pid=""
cutter_pid=""
cleanup() {
  if [ -n "$cutter_pid" ]; then kill -TERM "$cutter_pid" 2>/dev/null || true; fi
  if [ -n "$kernel_pid" ]; then kill -TERM "$kernel_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# The caller's environment, as far as the command needs it.
{
  names=(PATH HOME USER TMPDIR TERM LANG TZ CI QT_QPA_PLATFORM ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS)
  read -r -a extra <<<"${FAT_KERNEL_ENV:-}"
  names+=("${extra[@]}")
  while IFS= read -r name; do names+=("$name"); done < <(compgen -e | grep -E '^(GTEST_|LC_|ORVANTA_)' || true)
  for name in "${names[@]}"; do
    if [ -n "${!name+set}" ]; then printf 'export %s=%q\n' "$name" "${!name}"; fi
  done
  [ -n "${TERM+set}" ] || echo 'unset TERM'
  printf 'export PATH=%q\n' "${PATH:+$PATH:}/usr/sbin:/usr/bin:/sbin:/bin"
  [ -z "$disk" ] || printf 'export ORVANTA_KERNEL_DISK=%q\n' "$work/dev/ubda"
  printf 'cd %q || { echo "%s: cannot enter %q in the kernel" >&2; exit 125; }\n' "$PWD" "$me" "$PWD"
  printf '%q ' "$@"
  echo
} >"$work/command"

# The kernel's first process: mounts what the command expects, loads the
# modules, runs the command on the consoles that lead to the caller's standard
# output and standard error, leaves its exit status in a file and halts.
cat >"$work/init" <<EOF
#!/bin/bash
export PATH=/usr/sbin:/usr/bin:/sbin:/bin
status=125
finish() {
  echo "\$status" >$(printf '%q' "$work/status")
  sync
  halt -f >/dev/null 2>&1
  exit 0
}
mount -t proc proc /proc && mount -t sysfs sysfs /sys || { echo "$me: cannot mount /proc and /sys"; finish; }
for m in ${module_files[*]}; do
  $insmod $modules/\$m || { echo "$me: cannot load \$m"; finish; }
done
# The kernel's own device nodes, the attached disk's among them, in a folder of
# the work folder: the machine's /dev has none of them.
if [ -n $(printf '%q' "$disk") ]; then
  mkdir -p $(printf '%q' "$work/dev") && mount -t devtmpfs devtmpfs $(printf '%q' "$work/dev") &&
    [ -b $(printf '%q' "$work/dev/ubda") ] || { echo "$me: the disk is missing in the kernel"; finish; }
fi
# Plain newlines on the consoles: no carriage returns added.
stty -opost </dev/tty1 && stty -opost </dev/tty2 || { echo "$me: the consoles are missing"; finish; }
bash $(printf '%q' "$work/command") </dev/null >/dev/tty1 2>/dev/tty2
status=\$?
finish
EOF
chmod +x "$work/init"

# con0, the kernel's own console, goes to a log; con1 and con2 carry the
# command's output to the caller's standard output and standard error.
disk_option=()
[ -z "$disk" ] || disk_option=("ubd0=$disk")
set +e
TMPDIR="$memory_dir" timeout --kill-after=10 "$timeout_seconds" \
  "$kernel" "mem=$memory" root=/dev/root rootfstype=hostfs rootflags=/ rw "init=$work/init" quiet \
  con=null ssl=null con0=null,fd:3 con1=null,fd:1 con2=null,fd:2 "${disk_option[@]}" \
  </dev/null 3>"$work/console" &
kernel_pid=$!
if [ -n "$cut_after" ]; then
  # The cut: the kernel leads a process group of its own (below timeout), and
  # the whole group goes at once, so that no process of the kernel (its
  # disk's writer neither) outlives another.
  (
    if [ -n "$cut_from" ]; then
      while [ ! -e "$cut_from" ]; do sleep 0.01; done
    fi
    sleep "$cut_after"
    touch "$work/cut"
    groups=()
    for child in $(cat "/proc/$kernel_pid/task/"*/children 2>/dev/null); do
      group="$(sed 's/.*) //' "/proc/$child/stat" 2>/dev/null | awk '{ print $3 }')"
      [ -z "$group" ] || groups+=("$group")
    done
    for group in "${groups[@]}"; do kill -KILL -- "-$group" 2>/dev/null; done
    kill -KILL "$kernel_pid" 2>/dev/null
    # Returns once none of them runs any more (the next boot may take the disk).
    for _ in $(seq 1000); do
      running=0
      for group in "${groups[@]}"; do
        ps -e -o pgid=,stat= | awk -v g="$group" '$1 == g && $2 !~ /^Z/ { found = 1 } END { exit !found }' && running=1
      done
      [ "$running" = 0 ] && break
      sleep 0.01
    done
  ) &
  cutter_pid=$!
fi
wait "$kernel_pid"
kernel_status=$?
kernel_pid=""
if [ -n "$cutter_pid" ]; then
  # A cutter that cut waits for the kernel's last process to stop.
  [ -e "$work/cut" ] || kill -TERM "$cutter_pid" 2>/dev/null
  wait "$cutter_pid" 2>/dev/null
  cutter_pid=""
fi
set -e
if [ -e "$work/cut" ]; then
  [ "${FAT_KERNEL_VERBOSE:-0}" = 1 ] && cat "$work/console" >&2
  exit 137
fi

if [ "${FAT_KERNEL_VERBOSE:-0}" = 1 ]; then cat "$work/console" >&2; fi
if [ -s "$work/status" ]; then
  status="$(cat "$work/status")"
  [ "$status" = 125 ] && [ "${FAT_KERNEL_VERBOSE:-0}" != 1 ] && cat "$work/console" >&2
  exit "$status"
fi
if [ "$kernel_status" = 124 ] || [ "$kernel_status" = 137 ]; then
  echo "$me: the command did not end within $timeout_seconds s (FAT_KERNEL_TIMEOUT); the kernel was stopped" >&2
  exit 124
fi
cat "$work/console" >&2
fail "the kernel ended (status $kernel_status) without running the command to its end"
