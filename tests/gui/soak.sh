#!/usr/bin/env bash
# Runs the whole suite (every CTest test of the build: the window tests,
# Orca's and the reader's, the package test, the namespace and link tests,
# the core tests) several times while every core is kept busy by other
# processes, and prints every test that failed: a test that fails only now
# and then, or only on a slow machine, shows itself here before CI meets it.
# One of the tests that need Orca, the accessibility bus, a network namespace
# or Debian's packaging tools skipped counts as failed, or the soak would
# pass without them.
#   tests/gui/soak.sh [--load N] [RUNS] [BUILD_DIR]
#     RUNS        3 unless given
#     BUILD_DIR   build/ unless given
#     --load N    N busy processes beside the tests (QV_SOAK_LOAD=N alike);
#                 one a core unless given: --load $((2 * $(nproc))) for two
# Exits 0 only when every run passed. The build must exist (./run.sh or
# ./test.sh makes it).
set -u
cd "$(dirname "$0")/../.."
load=${QV_SOAK_LOAD:-}
if [ "${1:-}" = --load ]; then
    load=${2:-}
    shift 2 || true
fi
cores=$(nproc)
load=${load:-$cores}
runs=${1:-3}
build=${2:-build}
usage="usage: tests/gui/soak.sh [--load N] [RUNS] [BUILD_DIR]"
[[ $load =~ ^[0-9]+$ && $runs =~ ^[1-9][0-9]*$ ]] || { echo "$usage" >&2; exit 2; }
[ -x "$build/bin/qv_gui_tests" ] || { echo "soak.sh: no $build/bin/qv_gui_tests; build first" >&2; exit 2; }

busy=()
sampler=
stop_load() {
    [ ${#busy[@]} -eq 0 ] || kill "${busy[@]}" 2>/dev/null
    [ -z "$sampler" ] || kill "$sampler" 2>/dev/null
    wait 2>/dev/null
}
trap stop_load EXIT
for _ in $(seq 1 "$load"); do
    sh -c 'while :; do :; done' &
    busy+=($!)
done

log=$(mktemp -d /tmp/qv-soak.XXXXXX)
# The machine's load while the runs go, every ten seconds.
(while :; do cut -d' ' -f1 /proc/loadavg >>"$log/load"; sleep 10; done) &
sampler=$!
echo "soak: $runs runs of the whole suite in $build beside $load busy processes on $cores cores"
failures=0
for run in $(seq 1 "$runs"); do
    start=$(date +%s)
    : >"$log/load"
    (cd "$build" && ctest --parallel "$cores" --output-on-failure) >"$log/run$run.log" 2>&1
    failed=$(sed -n 's/^[[:space:]]*[0-9]* - \(.*\) (\(Failed\|Timeout\|SEGFAULT\|Subprocess aborted\|Exception\|Child aborted\|Not Run\)).*/\1 (\2)/p' "$log/run$run.log")
    skipped=$(sed -n 's/^[[:space:]]*[0-9]* - \(.*\(reader\|orca\|Reader\|Orca\|AccessibleWindowsTest\|debian_package\|unit_search\|netns\).*\) (Skipped).*/\1 (Skipped)/p' "$log/run$run.log")
    failed=$(printf '%s\n%s' "$failed" "$skipped" | grep .)
    count=$(printf '%s' "$failed" | grep -c . || true)
    failures=$((failures + count))
    loads=$(awk '{ s += $1; if ($1 > m) m = $1 } END { if (NR) printf "mean %.1f, highest %.1f", s / NR, m }' "$log/load")
    echo "run $run: $count failed in $(($(date +%s) - start)) s (load ${loads:-not read})"
    [ -z "$failed" ] || printf '  %s\n' "$failed"
done
echo "soak: $runs runs, $failures failures; logs in $log"
[ "$failures" -eq 0 ]
