#!/usr/bin/env bash
# Fails when a C++ source of the checkout drifts from .clang-format, naming
# each file that does:
#   scripts/format-check.sh        check every tracked .cpp and .h
#   scripts/format-check.sh --fix  rewrite the drifting files in place
#   scripts/format-check.sh FILE... check those files only
set -euo pipefail
# The format file of this checkout, whatever folder the files are in.
style="$(cd "$(dirname "$0")/.." && pwd)/.clang-format"
cd "$(dirname "$0")/.."
command -v clang-format >/dev/null || {
    echo "format-check.sh: clang-format is missing (scripts/deps.sh installs it)" >&2
    exit 1
}
fix=
if [ "${1:-}" = --fix ]; then
    fix=1
    shift
fi
if [ $# -gt 0 ]; then
    files=("$@")
else
    mapfile -t files < <(git ls-files '*.cpp' '*.h')
fi
if [ -n "$fix" ]; then
    printf '%s\0' "${files[@]}" | xargs -0 -P "$(nproc)" -n 20 clang-format --style=file:"$style" -i
    exit 0
fi
# One clang-format for many files: it names each drifting file in its warnings.
drift=$(printf '%s\0' "${files[@]}" |
    xargs -0 clang-format --style=file:"$style" --dry-run 2>&1 >/dev/null |
    sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: \(warning\|error\): code should be clang-formatted.*/\1/p' |
    sort -u)
if [ -n "$drift" ]; then
    echo "format-check.sh: these files drift from .clang-format (scripts/format-check.sh --fix rewrites them):" >&2
    echo "$drift" | sed 's/^/  /' >&2
    exit 1
fi
echo "format-check.sh: ${#files[@]} files follow .clang-format"
