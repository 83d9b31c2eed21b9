#!/usr/bin/env bash
# Fails when a C++ source of the checkout drifts from .clang-format, naming
# each file that does:
#   scripts/format-check.sh        check every .cpp and .h git knows or would
#                                  take (new files too), and every source of
#                                  the checkout a build compiles (the
#                                  compile_commands.json of each build*/
#                                  folder) with the header beside it
#   scripts/format-check.sh --fix  rewrite the drifting files in place
#   scripts/format-check.sh FILE... check those files only
set -euo pipefail
# The format file of this checkout, whatever folder the files are in.
root="$(cd "$(dirname "$0")/.." && pwd)"
style="$root/.clang-format"
cd "$root"
command -v clang-format >/dev/null || {
    echo "format-check.sh: clang-format is missing (scripts/deps.sh installs it)" >&2
    exit 1
}
fix=
if [ "${1:-}" = --fix ]; then
    fix=1
    shift
fi

# The sources the builds compile, relative to the checkout; none of a build
# folder (generated there).
compiled() {
    local db file
    for db in build*/compile_commands.json; do
        [ -f "$db" ] || continue
        sed -n 's/^ *"file": *"\(.*\)",\{0,1\} *$/\1/p' "$db"
    done | while IFS= read -r file; do
        case "$file" in "$root"/*) file=${file#"$root"/} ;; esac
        case "$file" in /* | build*/*) continue ;; esac
        echo "$file"
        echo "${file%.*}.h"
    done
}

if [ $# -gt 0 ]; then
    files=("$@")
else
    mapfile -t files < <(
        {
            git ls-files --cached --others --exclude-standard -- '*.cpp' '*.h' 2>/dev/null || true
            compiled
        } | sort -u | while IFS= read -r file; do
            [ -f "$file" ] && echo "$file"
        done
    )
fi
if [ ${#files[@]} -eq 0 ]; then
    echo "format-check.sh: no source found" >&2
    exit 1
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
