#!/usr/bin/env bash
# Installs, through apt-get, every Debian 12 package that building, running and
# testing the program needs. Packages already present are left alone.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config locales
  libsqlite3-dev zlib1g-dev libmpg123-dev
  # Texts beyond Latin-1 in Latin letters (ICU), Japanese by its own reading
  # (MeCab and its IPA dictionary, which the package only recommends).
  libicu-dev libmecab-dev mecab-ipadic-utf8
  # The formats other than MP3: their tags (TagLib), their conversion to MP3
  # (FFmpeg's libraries to decode, LAME to encode), and the ffmpeg command
  # that makes the tests' songs in those formats.
  libtag1-dev libavformat-dev libavcodec-dev libswresample-dev libmp3lame-dev ffmpeg
  qt6-base-dev libgl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev clang-format clang-tidy
  dosfstools
  librsvg2-bin
  dpkg-dev desktop-file-utils appstream lintian
  procps  # pkill, which ends the desktop program that the package test starts
  # The window's start benchmark (bench/ui_start.cpp): Xlib to see the window
  # mapped, and an X server of its own.
  libx11-dev xvfb
  # Glyphs for the names the window shows in their own scripts: Chinese,
  # Japanese and Korean, and with them Cyrillic and Greek. openbox and
  # ImageMagick's import look at the window under Xvfb, as the README says.
  fonts-noto-cjk openbox imagemagick
  # The terminal's lists benchmark (bench/cli_lists.cpp) against the sqlite3
  # shell running the same join.
  sqlite3
  # FAT volumes in the tests: an independent reader of the images, and a
  # kernel that mounts them where the machine's own cannot (with-fat-kernel.sh).
  mtools user-mode-linux kmod
  # The power cut under that kernel: the library on ext4 in an image.
  e2fsprogs
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
