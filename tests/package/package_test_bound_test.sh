#!/usr/bin/env bash
# package_test.sh ends a step that does not end within its bound, and names
# it: here the package's build, by a cpack on the PATH that never ends.
#   package_test_bound_test.sh BUILD_DIR
set -u
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d /tmp/qv-package-bound.XXXXXX) || exit 1
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"
printf '#!/bin/sh\nexec sleep 60\n' >"$work/bin/cpack"
chmod +x "$work/bin/cpack"
status=0
PATH="$work/bin:$PATH" QV_PACKAGE_TEST_SECONDS=2 "$here/package_test.sh" "$1" true none none \
    >"$work/said" 2>&1 || status=$?
expected="the package's build: not done within the test's bound of 2 s"
if [ "$status" != 1 ] || ! grep -q "$expected" "$work/said"; then
    echo "a build that never ends gave status $status, not 1 with \"$expected\":"
    cat "$work/said"
    exit 1
fi
echo "ok: $expected"
