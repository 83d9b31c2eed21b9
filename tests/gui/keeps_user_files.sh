#!/usr/bin/env bash
# A window test process leaves the user's files as they were, whatever the
# environment names: with QV_PROFILE (as the manual teaches), XDG_STATE_HOME,
# XDG_RUNTIME_DIR and TMPDIR pointing at planted files and folders, it runs
# window tests that write and remove the profile and keep recovery copies;
# afterwards every planted file is as it was and nothing was added or taken
# away beside them.
#   keeps_user_files.sh ON_DISPLAY POOL TEST_PROGRAM GTEST_FILTER
set -u
on_display=$1 pool=$2 program=$3 filter=$4
user=$(mktemp -d /tmp/qv-user-files.XXXXXX) || exit 1
trap 'rm -rf "$user"' EXIT
mkdir -p "$user/state/quorvelis" "$user/runtime" "$user/tmp"
printf '[Software/Zorvek Control/Quorvelis/Settings]\nLanguage=1\n' >"$user/profile.ini"
for planted in state/quorvelis/planted runtime/planted tmp/planted; do
    echo "planted by the user" >"$user/$planted"
done

# Every name under the folder, each file with its size, time and contents.
look() {
    (cd "$user" && find . -type d -printf '%p/\n' -o -type f -printf '%p %s %T@\n' | sort &&
        find . -type f -exec md5sum {} + | sort)
}
before=$(look)
QV_PROFILE=$user/profile.ini XDG_STATE_HOME=$user/state XDG_RUNTIME_DIR=$user/runtime \
    TMPDIR=$user/tmp "$on_display" "$pool" bare "$program" --gtest_filter="$filter"
rc=$?
after=$(look)
if [ "$before" != "$after" ]; then
    echo "keeps_user_files.sh: the user's files changed:"
    diff <(echo "$before") <(echo "$after")
    exit 1
fi
[ "$rc" -eq 0 ] || { echo "keeps_user_files.sh: the tests failed ($rc)"; exit 1; }
echo "the user's files are as they were"
