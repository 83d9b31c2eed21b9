#!/bin/sh
# The format check over a checkout of its own (a copy of the script and of
# .clang-format in a fresh git folder): a drifting file that git does not
# track yet, and one in an ignored folder that a build compiles, are both
# named; a tidy tracked file is not.
#   format_check_sees_new_files.sh CHECKOUT SCRATCH
set -eu
checkout=$1
scratch=$2
rm -rf "$scratch"
mkdir -p "$scratch/scripts" "$scratch/gen" "$scratch/build-x"
cp "$checkout/scripts/format-check.sh" "$scratch/scripts/"
cp "$checkout/.clang-format" "$scratch/"
cd "$scratch"
git init -q .
printf 'gen/\n/build*/\n' >.gitignore
printf 'int main() {\n    return 0;\n}\n' >Tidy.cpp
git add .gitignore Tidy.cpp
printf 'int  drift( ){return 1;}\n' >Untracked.cpp
printf 'int  drift( ){return 2;}\n' >gen/Compiled.cpp
printf 'int  drift( ){return 3;}\n' >gen/NotCompiled.cpp
printf '[\n{\n  "directory": "%s/build-x",\n  "file": "%s/gen/Compiled.cpp"\n}\n]\n' \
    "$scratch" "$scratch" >build-x/compile_commands.json
if out=$(bash scripts/format-check.sh 2>&1); then
    echo "the check passed:"
    echo "$out"
    exit 1
fi
echo "$out"
want='  Untracked.cpp
  gen/Compiled.cpp'
got=$(echo "$out" | grep '^  ' | sort)
want=$(echo "$want" | sort)
if [ "$got" != "$want" ]; then
    echo "named instead of Untracked.cpp and gen/Compiled.cpp:"
    echo "$got"
    exit 1
fi
