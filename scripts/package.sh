#!/usr/bin/env bash
# Builds the Debian package of the program from this checkout, in a build
# folder of its own without the tests and benchmarks (build-package/):
# quorvelis_VERSION_ARCH.deb in the checkout's folder, for
# `sudo apt install ./quorvelis_*.deb`.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/build.sh build-package -DQV_BUILD_GUI=ON -DBUILD_TESTING=OFF -DQV_BUILD_BENCH=OFF
out=build-package/package
rm -rf "$out"
cpack --config build-package/CPackConfig.cmake -B "$out" >"$out.log" 2>&1 ||
    { cat "$out.log" >&2; exit 1; }
mv "$out"/quorvelis_*.deb .
ls quorvelis_*.deb
