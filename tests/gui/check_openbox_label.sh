#!/bin/sh
# Checks that `ctest -L openbox` selects exactly the window tests that run
# under openbox (their names end in .openbox), and that there are some; the
# displays' start and stop come along as the fixture those tests need.
#   check_openbox_label.sh CTEST   run in the build folder
ctest=$1
all=$("$ctest" -N | sed -n 's/^ *Test *#[0-9]*: //p')
labelled=$("$ctest" -N -L openbox | sed -n 's/^ *Test *#[0-9]*: //p' | grep -v '^gui_displays_')
expected=$(printf '%s\n' "$all" | grep '\.openbox$')
if [ -z "$expected" ]; then
    echo "no window test runs under openbox" >&2
    exit 1
fi
if [ "$labelled" != "$expected" ]; then
    echo "ctest -L openbox selects $(printf '%s\n' "$labelled" | grep -c .) tests, not the $(printf '%s\n' "$expected" | grep -c .) copies under openbox" >&2
    exit 1
fi
echo "ctest -L openbox selects the $(printf '%s\n' "$expected" | grep -c .) copies under openbox"
