#!/usr/bin/env bash
# with_orca.sh fails, and says why, where Orca is installed but does not
# start (here an orca that ends at once, or one that never listens), instead
# of skipping the reader tests, and where the command beside it does not end
# within its bound; it skips only where there is no orca at all.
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
# An Orca that starts and then says nothing more: one that never listens,
# and a command beside one that listens that does not end, fail within their
# bounds and say so.
mkdir "$dir/slow"
cat >"$dir/slow/orca" <<'EOF'
#!/usr/bin/python3
import os, sys, time
log = sys.argv[sys.argv.index("--debug-file") + 1]
if os.environ.get("QV_FAKE_ORCA_LISTENS"):
    with open(log, "a") as f:
        f.write("EVENT MANAGER: Registering listener for: object:state-changed:focused\n")
time.sleep(60)
EOF
chmod +x "$dir/slow/orca"
fails_within() { # EXPECTED ENVIRONMENT...
    local expected=$1 status=0
    shift
    env QV_ACCESSIBILITY_BUS=unix:path=/nonexistent DISPLAY=:999 PATH="$dir/slow:$PATH" "$@" \
        "$here/with_orca.sh" sleep 60 2>"$dir/said" || status=$?
    [ "$status" = 1 ] && grep -q "$expected" "$dir/said" || {
        echo "with $* the status is $status, not 1 with \"$expected\": $(cat "$dir/said")"
        exit 1
    }
}
fails_within "orca did not start listening within 1 s" QV_ORCA_START_SECONDS=1
fails_within "the command beside Orca did not end within 1 s" QV_FAKE_ORCA_LISTENS=1 \
    QV_ORCA_TESTS_SECONDS=1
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
