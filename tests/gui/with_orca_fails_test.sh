#!/usr/bin/env bash
# with_orca.sh fails, and says why, where Orca is installed but does not
# start (here an orca that ends at once), instead of skipping the reader
# tests; it skips only where there is no orca at all.
set -u
here=$(cd "$(dirname "$0")" && pwd)
dir=$(mktemp -d /tmp/qv-orca-fails.XXXXXX) || exit 1
trap 'rm -rf "$dir"' EXIT
mkdir "$dir/bin" "$dir/none"
printf '#!/usr/bin/python3\nimport sys\nprint("cannot start here")\nsys.exit(3)\n' >"$dir/bin/orca"
chmod +x "$dir/bin/orca"
status=0
QV_ACCESSIBILITY_BUS=unix:path=/nonexistent DISPLAY=:999 PATH="$dir/bin:$PATH" \
    "$here/with_orca.sh" true 2>"$dir/said" || status=$?
if [ "$status" = 0 ] || [ "$status" = 77 ]; then
    echo "an orca that does not start gave status $status: $(cat "$dir/said")"
    exit 1
fi
grep -q "orca ended at start.*cannot start here" "$dir/said" || {
    echo "the failure does not say why: $(cat "$dir/said")"
    exit 1
}
# No orca on the path: skipped.
status=0
ln -s "$(command -v bash)" "$dir/none/bash"
QV_ACCESSIBILITY_BUS=x DISPLAY=:999 PATH="$dir/none" "$dir/none/bash" "$here/with_orca.sh" true \
    2>"$dir/said" || status=$?
[ "$status" = 77 ] || {
    echo "without orca the status is $status, not 77 (skipped): $(cat "$dir/said")"
    exit 1
}
echo "ok"
