#!/usr/bin/env bash
# Builds the Debian package of the program from this checkout, in a build
# folder of its own without the tests and benchmarks (build-package/):
# quorvelis_VERSION_ARCH.deb in the checkout's folder, for
# `sudo apt install ./quorvelis_*.deb`. Compiled with Debian's hardening
# flags, as dpkg-buildflags gives them to every package Debian builds.
# CMAKE_BUILD_PARALLEL_LEVEL=N limits the build to N jobs.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
flag() { DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get "$1"; }
cppflags=$(flag CPPFLAGS) ldflags=$(flag LDFLAGS)
# Given on every run, so that a build folder configured before takes them too.
scripts/build.sh build-package -DQV_BUILD_GUI=ON -DBUILD_TESTING=OFF -DQV_BUILD_BENCH=OFF \
    -DCMAKE_C_FLAGS="$cppflags $(flag CFLAGS)" -DCMAKE_CXX_FLAGS="$cppflags $(flag CXXFLAGS)" \
    -DCMAKE_EXE_LINKER_FLAGS="$ldflags" -DCMAKE_SHARED_LINKER_FLAGS="$ldflags" \
    -DCMAKE_MODULE_LINKER_FLAGS="$ldflags"
out=build-package/package
rm -rf "$out"
cpack --config build-package/CPackConfig.cmake -B "$out" >"$out.log" 2>&1 ||
    { cat "$out.log" >&2; exit 1; }
mv "$out"/quorvelis_*.deb .
ls quorvelis_*.deb
