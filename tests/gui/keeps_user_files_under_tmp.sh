#!/usr/bin/env bash
# keeps_user_files.sh on a test program and its language modules that lie
# in a folder under /tmp whose name has a space, as a clone there builds
# them: the namespace covers the planted folders alone, never what the tests
# run, and the tests keep the user's files there too.
#   keeps_user_files_under_tmp.sh TEST_PROGRAM GTEST_FILTER MODULE...
set -u
here=$(cd "$(dirname "$0")" && pwd)
program=$1 filter=$2
shift 2
say() { echo "keeps_user_files_under_tmp.sh: $*" >&2; }
far=$(mktemp -d "/tmp/x y.XXXXXX") || { say "no folder under /tmp"; exit 1; }
trap 'rm -rf "$far"' EXIT
# A link where the build shares the file system, else a copy.
needs=()
for file in "$program" "$@"; do
    ln "$file" "$far/" 2>/dev/null || cp "$file" "$far/" || { say "cannot put $file into $far"; exit 1; }
done
for module in "$@"; do
    needs+=(--needs "$far/$(basename "$module")")
done
"$here/keeps_user_files.sh" "${needs[@]}" "$far/$(basename "$program")" "$filter"
