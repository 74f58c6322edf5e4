#!/usr/bin/env bash
# The Debian package, and where each build keeps its library:
# - scripts/package.sh builds dist/orvanta_VERSION_amd64.deb, and lintian
#   finds no error in it;
# - the package holds the programs, the desktop entry, the icon, the AppStream
#   metadata, the manual pages, the copyright file and the changelog, its
#   dependencies come from the binaries, and it recommends MeCab's dictionary;
# - unpacked with dpkg-deb -x, its desktop entry and metadata pass their
#   validators, and its programs, run as a user who cannot write to their
#   folder, keep the library in $XDG_DATA_HOME/orvanta (or
#   ~/.local/share/orvanta);
# - a portable build (PORTABLE_BUILD, build/ by default) keeps Database.db
#   beside the program.
#
#   tests/packaging/test-package.sh [PORTABLE_BUILD]
set -euo pipefail
cd "$(dirname "$0")/../.."
portable_build="${1:-build}"

passed=0
failed=0
skipped=0
pass() { echo "PASS: $1"; passed=$((passed + 1)); }
fail() { echo "FAIL: $1"; failed=$((failed + 1)); }
skip() { echo "SKIP: $1"; skipped=$((skipped + 1)); }
check() {
  local name="$1"
  shift
  if "$@"; then pass "$name"; else fail "$name"; fi
}

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"

# Runs a command as an unprivileged user (nobody, when the tests run as root)
# with nothing of this shell's environment but the variables given:
#   as_user VAR=VALUE... -- COMMAND...
as_user() {
  local vars=()
  while [ "$1" != "--" ]; do vars+=("$1"); shift; done
  shift
  if [ "$(id -u)" -eq 0 ]; then
    setpriv --reuid=nobody --regid=nogroup --clear-groups -- env -i PATH=/usr/bin:/bin LANG=C.UTF-8 "${vars[@]}" "$@"
  else
    env -i PATH=/usr/bin:/bin LANG=C.UTF-8 "${vars[@]}" "$@"
  fi
}

# A folder that the unprivileged user owns.
user_folder() {
  mkdir -p "$1"
  if [ "$(id -u)" -eq 0 ]; then chown nobody:nogroup "$1"; fi
}

# --- the package -----------------------------------------------------------
version="$(sed -n 's/^project(Orvanta VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)"
deb="dist/orvanta_${version}_amd64.deb"
rm -f "$deb"
if ! bash scripts/package.sh >"$work/package.log" 2>&1; then
  tail -n 40 "$work/package.log"
  fail "scripts/package.sh builds the package"
  echo "package: $passed passed, $failed failed, $skipped skipped"
  exit 1
fi
check "scripts/package.sh leaves $deb" test -f "$deb"
check "the package's version is the project's ($version)" test "$(dpkg-deb -f "$deb" Version)" = "$version"

depends="$(dpkg-deb -f "$deb" Depends)"
for library in libc6 libqt6widgets6 libsqlite3-0 libmpg123-0 zlib1g libtag1v5 libavformat59 libavcodec59 \
  libswresample4 libmp3lame0; do
  check "the package's dependencies name $library" grep -q "\b$library\b" <<<"$depends"
done
# FFmpeg and LAME are opened when a song is converted: no program loads them
# at its start.
for program in orvanta orvanta-cli; do
  check "$program does not load FFmpeg or LAME at its start" \
    bash -c "! objdump -p 'build-package/bin/$program' | grep -E 'NEEDED +lib(av|swresample|mp3lame)'"
done

check "the package recommends the dictionary of Japanese readings" \
  grep -qw mecab-ipadic-utf8 <<<"$(dpkg-deb -f "$deb" Recommends)"

listing="$(dpkg-deb -c "$deb" | awk '{print $6}')"
for file in /usr/bin/orvanta /usr/bin/orvanta-cli /usr/share/applications/orvanta.desktop \
  /usr/share/icons/hicolor/scalable/apps/orvanta.svg /usr/share/metainfo/org.orvanta.databasemanager.metainfo.xml \
  /usr/share/man/man1/orvanta-cli.1.gz /usr/share/man/man1/orvanta.1.gz \
  /usr/share/doc/orvanta/copyright /usr/share/doc/orvanta/changelog.gz; do
  check "the package installs $file" grep -qx "\.$file" <<<"$listing"
done

if lintian --fail-on error "$deb" >"$work/lintian.log" 2>&1; then
  pass "lintian reports no error"
else
  fail "lintian reports no error"
fi
grep -v '^running with root privileges' "$work/lintian.log" || true

# --- the unpacked package --------------------------------------------------
root="$work/package"
dpkg-deb -x "$deb" "$root"
chmod -R a-w "$root/usr/bin"

for size in 16 32 48 64 128 256; do
  png="$root/usr/share/icons/hicolor/${size}x${size}/apps/orvanta.png"
  # The PNG header: width and height as 32-bit big-endian numbers at byte 16.
  read -r w3 w2 w1 w0 h3 h2 h1 h0 < <(od -An -tu1 -j16 -N8 "$png" 2>/dev/null || echo)
  check "the ${size}x${size} icon is ${size} pixels square" \
    test "$(((w3 << 24) | (w2 << 16) | (w1 << 8) | w0))x$(((h3 << 24) | (h2 << 16) | (h1 << 8) | h0))" = "${size}x${size}"
done

check "desktop-file-validate accepts the desktop entry" \
  desktop-file-validate "$root/usr/share/applications/orvanta.desktop"
check "appstreamcli accepts the AppStream metadata" \
  appstreamcli validate --no-net "$root/usr/share/metainfo/org.orvanta.databasemanager.metainfo.xml"
check "appstreamcli accepts the installed tree (launchable desktop entry, icon)" \
  appstreamcli validate-tree --no-net "$root"

check "the packaged orvanta-cli runs as an unprivileged user and names its version" \
  test "$(as_user -- "$root/usr/bin/orvanta-cli" --version)" = "orvanta-cli $version"

# The installed build keeps its library in the user's data folder.
for case in xdg home; do
  home="$work/home-$case"
  user_folder "$home"
  if [ "$case" = xdg ]; then
    data="$work/data-$case"
    user_folder "$data"
    env_vars=("HOME=$home" "XDG_DATA_HOME=$data")
    library="$data/orvanta/Database.db"
  else
    env_vars=("HOME=$home")
    library="$home/.local/share/orvanta/Database.db"
  fi
  output="$(as_user "${env_vars[@]}" -- "$root/usr/bin/orvanta-cli" genres 2>&1)" && code=0 || code=$?
  check "installed orvanta-cli genres ($case): prints All and succeeds" test "$code:$output" = "0:All"
  check "installed orvanta-cli genres ($case): creates $library" test -s "$library"
  check "installed orvanta-cli genres ($case): nothing beside the program" test ! -e "$root/usr/bin/Database.db"
  check "installed orvanta-cli --help ($case) names $library" \
    grep -qF "$library" < <(as_user "${env_vars[@]}" -- "$root/usr/bin/orvanta-cli" --help)
done

# The desktop program, on a screen of its own: it creates the library at
# start, before its window is shown.
home="$work/home-window"
data="$work/data-window"
user_folder "$home"
user_folder "$data"
as_user "HOME=$home" "XDG_DATA_HOME=$data" QT_QPA_PLATFORM=offscreen -- "$root/usr/bin/orvanta" >"$work/window.log" 2>&1 &
window=$!
for _ in $(seq 100); do
  [ -s "$data/orvanta/Database.db" ] && break
  sleep 0.2
done
check "installed orvanta creates \$XDG_DATA_HOME/orvanta/Database.db at start" test -s "$data/orvanta/Database.db"
# $window is the shell that runs as_user; the program is its child.
pkill -TERM -P "$window" 2>/dev/null || true
kill "$window" 2>/dev/null || true
wait "$window" 2>/dev/null || true

# --- the portable build ----------------------------------------------------
if grep -qx 'ORVANTA_PORTABLE:BOOL=ON' "$portable_build/CMakeCache.txt" 2>/dev/null &&
  [ -x "$portable_build/bin/orvanta-cli" ]; then
  folder="$work/portable"
  user_folder "$folder"
  cp "$portable_build/bin/orvanta-cli" "$folder/"
  user_folder "$work/portable-home"
  user_folder "$work/portable-data"
  output="$(as_user "HOME=$work/portable-home" "XDG_DATA_HOME=$work/portable-data" -- "$folder/orvanta-cli" genres 2>&1)" &&
    code=0 || code=$?
  check "portable orvanta-cli genres: prints All and succeeds" test "$code:$output" = "0:All"
  check "portable orvanta-cli genres: creates Database.db beside the program" test -s "$folder/Database.db"
  check "portable orvanta-cli genres: nothing in the user's data folder" \
    test -z "$(find "$work/portable-data" "$work/portable-home" -mindepth 1)"
else
  fail "a portable build in $portable_build (ORVANTA_PORTABLE=ON, bin/orvanta-cli built) to test"
fi

echo "package: $passed passed, $failed failed, $skipped skipped"
[ "$failed" -eq 0 ]
