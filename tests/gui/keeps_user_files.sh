#!/usr/bin/env bash
# A test process leaves the user's files as they were, whatever the
# environment names: with QV_PROFILE (as the manual teaches), HOME,
# XDG_STATE_HOME, XDG_RUNTIME_DIR and TMPDIR pointing at planted files and
# folders, and recovery copies and notes planted in every place a start
# reads (the state folders, the runtime folder, the temporary folder and,
# in a mount namespace of its own, the login's /run/user/UID/quorvelis and
# /tmp/quorvelis-UID), it runs tests that write and remove the profile and
# keep and offer recovery copies; afterwards every planted file is as it was
# and nothing was added or taken away beside them.
#   keeps_user_files.sh [--needs PATH]... TEST_PROGRAM GTEST_FILTER [RUNNER ARGS...]
# A runner (tests/gui/on_display.sh POOL bare) starts the program on a
# display. Each PATH given with --needs (the language modules) must be seen
# by the program as it is outside the namespace; the check names the first
# that is not.
set -u
args=("$@")
needs=()
while [ "${1:-}" = --needs ]; do
    needs+=("$2")
    shift 2
done
program=$1 filter=$2
shift 2
runner=("$@")
say() { echo "keeps_user_files.sh: $*" >&2; }

# What the tests need, named before anything is planted.
seen() {
    local path
    for path in "$program" "${runner[@]:0:1}" "${needs[@]}"; do
        [ -e "$path" ] || { say "$path is not there$1"; exit 1; }
    done
}
seen ""

# The login's folders can be planted only where nobody else sees them: a
# mount namespace of its own, with a folder of its own over each of them
# and nothing else covered (a build tree may well lie under /tmp). Only root
# makes one that keeps the user's ids: in a user namespace of its own an
# ordinary user would be root, and the tests would take root's roads.
if [ -z "${QV_KEEP_IN_NAMESPACE:-}" ]; then
    if unshare --mount true 2>/dev/null; then
        QV_KEEP_IN_NAMESPACE=1 exec unshare --mount --propagation private "$0" "${args[@]}"
    fi
    say "no mount namespace here (only root makes one): the login's folders are not planted"
    QV_KEEP_IN_NAMESPACE=none
fi
uid=$(id -u)
login=() covered=() held=() made=() made_held=()
# FOLDER covered by a folder of this namespace's own. One that is missing is
# made for the time of the test. Every test that covers a folder holds a
# shared lock on it (this test runs beside itself, and beside other
# checkouts' runs); the one that made it waits for the others to leave, then
# removes it.
cover() {
    local folder=$1 lock making
    for _ in 1 2 3; do
        making=
        if [ ! -d "$folder" ]; then
            [ -d "${folder%/*}" ] || { say "no ${folder%/*} here: $folder is not planted"; return 1; }
            mkdir -m 0700 "$folder" 2>/dev/null && making=1
        fi
        { exec {lock}<"$folder"; } 2>/dev/null || { say "cannot open $folder: it is not planted"; return 1; }
        flock -s "$lock"
        # Still the folder locked, not one the test that made it removed meanwhile.
        if [ "$(stat -Lc %d:%i "/proc/self/fd/$lock")" = "$(stat -c %d:%i "$folder" 2>/dev/null)" ]; then
            mount -t tmpfs -o mode=0700 qv-login "$folder" || { say "cannot cover $folder"; exit 1; }
            covered+=("$folder")
            if [ -n "$making" ]; then
                made+=("$folder") made_held+=("$lock")
            else
                held+=("$lock")
            fi
            return 0
        fi
        exec {lock}<&-
    done
    say "cannot hold $folder: it came and went"
    exit 1
}
uncover() {
    local folder lock i
    for folder in "${covered[@]}"; do
        umount "$folder" || say "cannot uncover $folder"
    done
    # Others' folders first let go, so that two makers never wait for each other.
    for lock in "${held[@]}"; do
        exec {lock}<&-
    done
    for i in "${!made[@]}"; do
        lock=${made_held[$i]}
        if flock -x -w 60 "$lock"; then
            rmdir "${made[$i]}" || say "cannot remove ${made[$i]}, made for the test"
        else
            say "${made[$i]}, made for the test, is left: another test holds it"
        fi
    done
}
user=
trap 'uncover; [ -n "$user" ] && rm -rf "$user"' EXIT
if [ "$QV_KEEP_IN_NAMESPACE" != none ]; then
    cover "/run/user/$uid" && login+=("/run/user/$uid/quorvelis")
    cover "/tmp/quorvelis-$uid" && login+=("/tmp/quorvelis-$uid")
    seen " in the namespace: a folder of the test's own covers it"
fi
user=$(mktemp -d /tmp/qv-user-files.XXXXXX) || { say "no temporary folder in /tmp"; exit 1; }
mkdir -p "$user/state/quorvelis" "$user/runtime" "$user/tmp" "$user/home/.local/state/quorvelis"
printf '[Software/Zorvek Control/Quorvelis/Settings]\nLanguage=1\n' >"$user/profile.ini"
for planted in state/quorvelis/planted runtime/planted tmp/planted; do
    echo "planted by the user" >"$user/$planted"
done
# A copy and a note of a lost one wherever a start would offer or tell them.
places=("$user/state/quorvelis" "$user/home/.local/state/quorvelis" "$user/runtime/quorvelis"
    "$user/tmp/quorvelis-$uid" "${login[@]}")
for place in "${places[@]}"; do
    mkdir -p "$place" && chmod 0700 "$place" || { say "cannot plant $place"; exit 1; }
    (umask 077 && echo "settings kept by the user's own session" >"$place/recovery-4242-00000000000000aa.qvr" &&
        : >"$place/recovery-lost-28-4242.note") || { say "cannot plant in $place"; exit 1; }
done

# Every name under the folders, each file with its size, time and contents.
look() {
    for top in "$user" "${login[@]}"; do
        (cd "$top" && find . -type d -printf "$top %p/\n" -o -type f -printf "$top %p %s %T@\n" | sort &&
            find . -type f -exec md5sum {} + | sort)
    done
}
before=$(look)
# The tests hold none of the locks.
(
    for lock in "${held[@]}" "${made_held[@]}"; do
        exec {lock}<&-
    done
    QV_PROFILE=$user/profile.ini HOME=$user/home XDG_STATE_HOME=$user/state \
        XDG_RUNTIME_DIR=$user/runtime TMPDIR=$user/tmp exec "${runner[@]}" "$program" --gtest_filter="$filter"
)
rc=$?
after=$(look)
if [ "$before" != "$after" ]; then
    say "the user's files changed:"
    diff <(echo "$before") <(echo "$after")
    exit 1
fi
case $rc in
0) ;;
126 | 127) say "the test program $program could not be started ($rc)"; exit 1 ;;
*) say "the tests failed ($rc)"; exit 1 ;;
esac
echo "the user's files are as they were (${#login[@]} of the login's folders planted too)"
