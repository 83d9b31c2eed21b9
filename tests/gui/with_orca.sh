#!/usr/bin/env bash
# Runs a command beside Orca, the screen reader itself, as a blind user has
# it: started on this display and accessibility bus (run inside
# with_at_bus.sh), its speech on but without a speech server (with its
# speech off, Orca would drop what it speaks outside a focus change, such as
# a changed description), so that it writes every line it would speak to its
# debug output ("SPEECH OUTPUT: '...'") and plays nothing. Its settings,
# home and runtime folders are a temporary folder's, never the user's.
#   with_orca.sh COMMAND [ARGS...]
# The command finds the debug output in QV_ORCA_LOG; QV_ORCA_KEEP=FILE keeps
# a copy. Exits 77 (skipped) only where Orca is not installed; where it is but
# cannot run here, it fails and says why; a command that does not end within
# its bound fails too.
set -u
skip() { echo "with_orca.sh: skipped: $*" >&2; exit 77; }
fail() { echo "with_orca.sh: failed: $*" >&2; exit 1; }
command -v orca >/dev/null || skip "no orca (Debian's orca package)"
[ -n "${QV_ACCESSIBILITY_BUS:-}" ] || fail "no accessibility bus (run inside with_at_bus.sh)"
[ -n "${DISPLAY:-}" ] || fail "no display (run inside on_display.sh)"
dir=$(mktemp -d /tmp/qv-orca.XXXXXX) || fail "no temporary folder for Orca's settings and home"
orca_pid=
finish() {
    if [ -n "$orca_pid" ]; then
        # unshare waits for its child whatever it is sent: Orca itself is stopped.
        local reader
        reader=$(pgrep -P "$orca_pid")
        kill "${reader:-$orca_pid}" 2>/dev/null
        for ((i = 0; i < 40; i++)); do kill -0 "$orca_pid" 2>/dev/null || break; sleep 0.05; done
        kill -KILL "${reader:-$orca_pid}" 2>/dev/null
        wait "$orca_pid" 2>/dev/null
    fi
    # QV_ORCA_KEEP=FILE keeps Orca's debug output for a look.
    [ -n "${QV_ORCA_KEEP:-}" ] && cp "$log" "$QV_ORCA_KEEP"
    rm -rf "$dir"
}
trap finish EXIT
mkdir -p "$dir/home" "$dir/config" "$dir/data" "$dir/cache" "$dir/runtime" "$dir/prefs"
chmod 700 "$dir/runtime"
export HOME=$dir/home XDG_CONFIG_HOME=$dir/config XDG_DATA_HOME=$dir/data \
    XDG_CACHE_HOME=$dir/cache XDG_RUNTIME_DIR=$dir/runtime GSETTINGS_BACKEND=memory
log=$dir/orca.log
: >"$log"
# Orca will not start beside another Orca of the same user (another test's,
# the user's own): it runs in a process space of its own where one can be made,
# as root, or else as an ordinary user in a user namespace of its own where
# the user keeps its id (the buses know it by that).
space=()
for how in "" "--user --map-current-user"; do
    # shellcheck disable=SC2086
    if unshare $how --pid --fork --mount-proc --kill-child true 2>/dev/null; then
        # shellcheck disable=SC2206
        space=(unshare $how --pid --fork --mount-proc --kill-child)
        break
    fi
done
# Orca started with no speech server to load (it then speaks to its debug
# output only, and starts no speech daemon), its debug file written line by
# line: Orca opens it with the usual block buffer, and a spoken line could
# wait in memory until 8 KiB more have come.
#   python3 -c "$silent" ORCA_PROGRAM [ORCA'S OWN ARGUMENTS...]
read -r -d '' silent <<'EOF'
import builtins, runpy, sys
ORCA = sys.argv.pop(1)
_open = builtins.open
sys.modules["speechd"] = None
def _line_buffered_debug_file(file, mode="r", *args, **kwargs):
    if "--debug-file" in sys.argv and file == sys.argv[sys.argv.index("--debug-file") + 1] \
            and "w" in mode and not args and "buffering" not in kwargs:
        kwargs["buffering"] = 1
    return _open(file, mode, *args, **kwargs)
builtins.open = _line_buffered_debug_file
sys.argv[0] = ORCA
runpy.run_path(ORCA, run_name="__main__")
EOF
# Orca's own interpreter, which has its modules, whatever python3 is first on the path.
orca=$(command -v orca)
interpreter=$(sed -n '1s/^#! *//p' "$orca")
"${space[@]}" ${interpreter:-/usr/bin/python3} -c "$silent" "$orca" --user-prefs "$dir/prefs" --debug-file "$log" \
    >"$dir/orca.out" 2>&1 &
orca_pid=$!
# Ready once it listens for the programs' events: its debug output says so,
# read as Orca writes it (tail follows the file). The wait ends on that line,
# or on Orca's end (looked at each second: bash takes note of its ended
# children between reads), within QV_ORCA_START_SECONDS (120 unless given)
# however busy the machine.
limit=${QV_ORCA_START_SECONDS:-120}
end=$((SECONDS + limit))
exec {follow}< <(tail -n +1 --pid="$orca_pid" -f "$log" |
    grep --line-buffered -i -m1 "registering listener for: object:state-changed:focused")
ready=
while [ $((end - SECONDS)) -gt 0 ]; do
    IFS= read -r -t 1 -u "$follow" line && { ready=1; break; }
    # A second without the line (status over 128), Orca still there: on.
    [ $? -gt 128 ] && kill -0 "$orca_pid" 2>/dev/null || break
done
exec {follow}<&-
if [ -z "$ready" ]; then
    kill -0 "$orca_pid" 2>/dev/null || fail "orca ended at start: $(tail -n 3 "$dir/orca.out")"
    fail "orca did not start listening within $limit s: $(tail -n 3 "$dir/orca.out")"
fi
export QV_ORCA_LOG=$log
# The command within one bound, QV_ORCA_TESTS_SECONDS (2700 unless given):
# its waits for Orca each end on Orca's words, and a busy machine slows Orca
# down as it slows everything (tenfold at eight runnable processes a core),
# so this only ends a run that would not end, and says where Orca was.
tests_limit=${QV_ORCA_TESTS_SECONDS:-2700}
status=0
timeout "$tests_limit" "$@" || status=$?
if [ $status -eq 124 ]; then
    fail "the command beside Orca did not end within $tests_limit s; Orca's last words: $(
        grep -o "SPEECH OUTPUT: '.*" "$log" | tail -n 3 | tr '\n' ' ')"
fi
exit $status
