#!/usr/bin/env bash
# A test process leaves the user's files as they were, whatever the
# environment names: with QV_PROFILE (as the manual teaches), HOME,
# XDG_STATE_HOME, XDG_RUNTIME_DIR and TMPDIR pointing at planted files and
# folders, and recovery copies and notes planted in every place a start
# reads (the state folders, the runtime folder, the temporary folder and,
# in a mount namespace of its own, the login's /run/user/UID and /tmp), it
# runs tests that write and remove the profile and keep and offer recovery
# copies, in the test process and in the program it starts; afterwards
# every planted file is as it was and nothing was added or taken away
# beside them.
#   keeps_user_files.sh TEST_PROGRAM GTEST_FILTER [RUNNER ARGS...]
# A runner (tests/gui/on_display.sh POOL bare) starts the program on a
# display.
set -u
program=$1 filter=$2
shift 2
runner=("$@")
say() { echo "keeps_user_files.sh: $*" >&2; }

# The login's folders can be planted only where nobody else sees them: a
# mount namespace with /run and /tmp of its own.
if [ -z "${QV_KEEP_IN_NAMESPACE:-}" ]; then
    export QV_KEEP_IN_NAMESPACE=1
    for how in "--mount" "--map-root-user --mount"; do
        # shellcheck disable=SC2086
        if unshare $how true 2>/dev/null; then
            # shellcheck disable=SC2086
            exec unshare $how --propagation private "$0" "$program" "$filter" "${runner[@]}"
        fi
    done
    say "no mount namespace here: the login's folders are not planted"
    QV_KEEP_IN_NAMESPACE=none
fi
uid=$(id -u)
login=()
if [ "$QV_KEEP_IN_NAMESPACE" = 1 ]; then
    mount -t tmpfs -o mode=0755 qv-run /run || { say "cannot cover /run"; exit 1; }
    mkdir -m 0755 /run/user && mkdir -m 0700 "/run/user/$uid" || exit 1
    login+=("/run/user/$uid/quorvelis")
    # Every name the system's /tmp holds (the checkout, the displays'
    # sockets) stands again in the /tmp of its own, beside what is planted.
    exec {old}</tmp || exit 1
    mount -t tmpfs -o mode=1777 qv-tmp /tmp || { say "cannot cover /tmp"; exit 1; }
    for from in "/proc/$$/fd/$old"/* "/proc/$$/fd/$old"/.[!.]* "/proc/$$/fd/$old"/..?*; do
        to=/tmp/${from##*/}
        if [ -L "$from" ]; then
            ln -s "$(readlink "$from")" "$to"
        elif [ -d "$from" ]; then
            mkdir "$to" && mount --rbind "$from" "$to"
        elif [ -e "$from" ]; then
            : >"$to" && mount --bind "$from" "$to"
        fi 2>/dev/null || [ ! -e "$from" ] || { say "cannot put back $to"; exit 1; }
    done
    exec {old}<&-
    login+=("/tmp/quorvelis-$uid")
fi
user=$(mktemp -d /tmp/qv-user-files.XXXXXX) || { say "no temporary folder"; exit 1; }
trap 'rm -rf "$user"' EXIT
mkdir -p "$user/state/quorvelis" "$user/runtime" "$user/tmp" "$user/home/.local/state/quorvelis"
printf '[Software/Zorvek Control/Quorvelis/Settings]\nLanguage=1\n' >"$user/profile.ini"
for planted in state/quorvelis/planted runtime/planted tmp/planted; do
    echo "planted by the user" >"$user/$planted"
done
# A copy and a note of a lost one wherever a start would offer or tell them.
places=("$user/state/quorvelis" "$user/home/.local/state/quorvelis" "$user/runtime/quorvelis"
    "$user/tmp/quorvelis-$uid" "${login[@]}")
for place in "${places[@]}"; do
    mkdir -p "$place" && chmod 0700 "$place" || exit 1
    (umask 077 && echo "settings kept by the user's own session" >"$place/recovery-4242-00000000000000aa.qvr" &&
        : >"$place/recovery-lost-28-4242.note") || exit 1
done

# Every name under the folders, each file with its size, time and contents.
look() {
    for top in "$user" "${login[@]}"; do
        (cd "$top" && find . -type d -printf "$top %p/\n" -o -type f -printf "$top %p %s %T@\n" | sort &&
            find . -type f -exec md5sum {} + | sort)
    done
}
before=$(look)
QV_PROFILE=$user/profile.ini HOME=$user/home XDG_STATE_HOME=$user/state \
    XDG_RUNTIME_DIR=$user/runtime TMPDIR=$user/tmp "${runner[@]}" "$program" --gtest_filter="$filter"
rc=$?
after=$(look)
if [ "$before" != "$after" ]; then
    say "the user's files changed:"
    diff <(echo "$before") <(echo "$after")
    exit 1
fi
[ "$rc" -eq 0 ] || { say "the tests failed ($rc)"; exit 1; }
echo "the user's files are as they were (${#login[@]} of the login's folders planted too)"
