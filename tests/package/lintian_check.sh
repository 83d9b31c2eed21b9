#!/usr/bin/env bash
# lintian on the package as a Debian maintainer reads it: every error and
# warning fails. Only the tags the package overrides itself, each with its
# reason (usr/share/lintian/overrides/quorvelis), pass; lintian applies those
# and no user's configuration (--no-cfg). A package built from a checkout
# needs no other allowance: it carries its own changelog, and a .deb without
# a .changes file draws no upload tags.
#   lintian_check.sh DEB
set -euo pipefail
deb=$1
# The root warning goes to stderr, where it stays out of the tags.
out=$(lintian --no-cfg --fail-on none "$deb" 2>/dev/null) || {
    echo "lintian_check: lintian could not check $deb" >&2
    exit 1
}
[ -z "$out" ] || echo "$out"
if grep -q '^[EW]: ' <<<"$out"; then
    echo "lintian_check: lintian reports errors or warnings" >&2
    exit 1
fi
