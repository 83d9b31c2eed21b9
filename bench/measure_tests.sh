#!/usr/bin/env bash
# How long the test suite takes, printed beside its goals:
#   warm   ./test.sh in a fresh clone in another folder, compiler cache warm,
#          every core (goal: 8 minutes on 8 cores)
#   cold   the same with an empty compiler cache, held to two cores with
#          taskset -c 0,1 (goal: 30 minutes)
#   ctest  CTest on every core in a fresh clone, built first (goal: 2.5 minutes):
#          no times of earlier runs there, so CTest orders the tests as on a
#          new CI machine; with the sum of every test's own time and the
#          machine's load before and after
#   soak   tests/gui/soak.sh: 2 runs of the whole suite with two busy
#          processes a core (goal: 0 failures)
# Usage: bench/measure_tests.sh [warm|cold|ctest|soak]...   (all four by default)
# The clones are made from the committed HEAD (with a link to the checkout's
# ../shared beside them, where it has one); what their runs print goes to a
# log whose path is printed. QV_BUILD_JOBS limits the jobs of the ctest
# figure's build (default: every core). Nothing here is a test: it only
# measures.
set -uo pipefail
cd "$(dirname "$0")/.."
top=$PWD
what=("$@")
[ ${#what[@]} -gt 0 ] || what=(ctest soak warm cold)
logs=$(mktemp -d /tmp/qv-measure.XXXXXX)
cores=$(nproc)

figure() { printf '%-62s %8s   goal %s\n' "$1" "$2" "$3"; }
minutes() { awk -v s="$1" 'BEGIN { printf "%d:%02d", s / 60, s % 60 }'; }

# A fresh clone of HEAD in DIR/quorvelis.
fresh_clone() {
    git clone -q "$top" "$1/quorvelis"
    [ -e "$top/../shared" ] && ln -s "$(cd "$top/../shared" && pwd)" "$1/shared"
    return 0
}

# Runs ./test.sh in a fresh clone of HEAD; prints the seconds it took, or
# "failed". Extra arguments go before ./test.sh (taskset, env).
clone_run() {
    local name=$1
    shift
    local dir
    dir=$(mktemp -d /tmp/qv-clone.XXXXXX)
    fresh_clone "$dir"
    local start=$SECONDS rc=0
    (cd "$dir/quorvelis" && "$@" ./test.sh) >"$logs/$name.log" 2>&1 || rc=$?
    local took=$((SECONDS - start))
    rm -rf "$dir"
    if [ "$rc" -eq 0 ]; then echo "$took"; else echo failed; fi
}

for w in "${what[@]}"; do
    case $w in
    ctest)
        dir=$(mktemp -d /tmp/qv-clone.XXXXXX)
        fresh_clone "$dir"
        (cd "$dir/quorvelis" &&
            export CCACHE_BASEDIR=$PWD CCACHE_NOHASHDIR=true \
                CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime &&
            cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo &&
            cmake --build build --parallel "${QV_BUILD_JOBS:-$cores}") >"$logs/ctest-build.log" 2>&1 ||
            { echo "build failed: $logs/ctest-build.log"; rm -rf "$dir"; exit 1; }
        load_before=$(cut -d' ' -f1-3 /proc/loadavg)
        start=$SECONDS
        (cd "$dir/quorvelis/build" && ctest --parallel "$cores") >"$logs/ctest.log" 2>&1
        rc=$?
        took=$((SECONDS - start))
        load_after=$(cut -d' ' -f1-3 /proc/loadavg)
        rm -rf "$dir"
        figure "CTest run of a fresh clone, $cores cores$([ $rc -eq 0 ] || echo ', FAILED')" "$(minutes $took)" "2:30"
        # What the tests took one by one, added up: the run's wall time hides
        # how much the suite grew when more cores share it.
        sum=$(sed -n 's/.*Test *#[0-9]*: .* \([0-9.]*\) sec$/\1/p' "$logs/ctest.log" | awk '{ s += $1 } END { printf "%d", s }')
        count=$(grep -c 'Test *#[0-9]*: .* sec$' "$logs/ctest.log")
        figure "  sum of the $count tests' own times" "$(minutes "$sum")" "-"
        figure "  load average (1, 5, 15 min) before" "$load_before" "-"
        figure "  load average (1, 5, 15 min) after" "$load_after" "-"
        echo "  the ten longest tests:"
        sed -n 's/.*Test *#[0-9]*: \([^ ]*\) .* \([0-9.]*\) sec$/\2 \1/p' "$logs/ctest.log" |
            sort -rn | head -10 | awk '{ printf "    %7.1f s  %s\n", $1, $2 }'
        ;;
    soak)
        scripts/build.sh build >"$logs/soak-build.log" 2>&1 || { echo "build failed: $logs/soak-build.log"; exit 1; }
        start=$SECONDS
        tests/gui/soak.sh --load $((2 * cores)) 2 >"$logs/soak.log" 2>&1
        took=$((SECONDS - start))
        failures=$(sed -n 's/^soak: [0-9]* runs, \([0-9]*\) failures.*/\1/p' "$logs/soak.log")
        figure "whole suite, 2 runs, two busy processes a core: failures" "${failures:-?}" "0"
        figure "  the two runs took" "$(minutes $took)" "-"
        ;;
    warm)
        # The cache holds what this checkout built; a first clone fills in
        # whatever it lacked, the second is the one measured.
        clone_run warm-fill env >/dev/null
        took=$(clone_run warm env)
        [ "$took" = failed ] && shown=failed || shown=$(minutes "$took")
        figure "./test.sh, fresh clone, warm compiler cache, $cores cores" "$shown" "8:00"
        ;;
    cold)
        cache=$(mktemp -d /tmp/qv-ccache.XXXXXX)
        took=$(clone_run cold env CCACHE_DIR="$cache" taskset -c 0,1)
        rm -rf "$cache"
        [ "$took" = failed ] && shown=failed || shown=$(minutes "$took")
        figure "./test.sh, fresh clone, empty compiler cache, 2 cores" "$shown" "30:00"
        ;;
    *)
        echo "usage: bench/measure_tests.sh [warm|cold|ctest|soak]..." >&2
        exit 2
        ;;
    esac
done
echo "logs in $logs"
