#!/usr/bin/env bash
# Installs what is missing and builds the Debian package
# dist/orvanta_VERSION_amd64.deb with CPack: an installed build, whose library
# lies in each user's data folder, compiled with Debian's hardening flags, in
# build-package/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
jobs="${JOBS:-$(nproc)}"

# The compiler and linker flags Debian builds its own packages with (CMake
# reads no CPPFLAGS, so they go with the compiler flags), their -O2 included:
# the release build adds only -DNDEBUG.
export DEB_BUILD_MAINT_OPTIONS="hardening=+all"
cppflags="$(dpkg-buildflags --get CPPFLAGS)"
CFLAGS="$(dpkg-buildflags --get CFLAGS) $cppflags"
CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $cppflags"
LDFLAGS="$(dpkg-buildflags --get LDFLAGS)"
export CFLAGS CXXFLAGS LDFLAGS

cmake -S . -B build-package -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DCMAKE_C_FLAGS_RELEASE=-DNDEBUG -DCMAKE_CXX_FLAGS_RELEASE=-DNDEBUG \
  -DORVANTA_PORTABLE=OFF -DORVANTA_BUILD_TESTS=OFF -DORVANTA_BUILD_BENCH=OFF
cmake --build build-package -j "$jobs"
rm -f build-package/orvanta_*.deb
(cd build-package && cpack -G DEB)

mkdir -p dist
rm -f dist/orvanta_*_amd64.deb
cp build-package/orvanta_*_amd64.deb dist/
ls dist/orvanta_*_amd64.deb
