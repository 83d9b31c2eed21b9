#!/usr/bin/env bash
# A set-up of in_private_netns.sh that is not done within its bound fails
# (exit 1) and names the step it was on: it is never taken for a machine
# that cannot make namespaces (a skip). Each case holds one step up through
# a command wrapped on the PATH (ip, or the holder's unshare), which never
# ends or ends having done nothing, with a bound of a few seconds. The step
# named is the one held up or one after it up to the step that waits for
# it; on a machine too busy to reach the held call within the bound, a
# step before it or the held call's own.
#   in_private_netns_slow_test.sh
set -u
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d /tmp/qv-netns-slow.XXXXXX) || exit 1
trap 'rm -rf "$work"' EXIT
bound=3

# Where no namespace can be made at all, the helper skips, and so does this.
out=$(sh "$here/in_private_netns.sh" true 2>&1)
rc=$?
if [ $rc -eq 77 ]; then
    echo "$out"
    exit 77
fi
[ $rc -eq 0 ] || { echo "in_private_netns.sh fails with nothing held up (exit $rc): $out"; exit 1; }

# ip and unshare as the PATH has them, but for a call whose arguments hold
# $QV_HELD: it marks the file $QV_MARK, then never ends, or with $QV_FAKED
# ends at once having done nothing.
mkdir "$work/bin"
for tool in ip unshare; do
    cat >"$work/bin/$tool" <<EOF
#!/bin/sh
if [ -n "\${QV_HELD:-}" ]; then
    case " \$* " in
    *"\$QV_HELD"*)
        : >"\$QV_MARK"
        [ -n "\${QV_FAKED:-}" ] && exit 0
        exec sleep 3600 ;;
    esac
fi
exec "$(command -v $tool)" "\$@"
EOF
    chmod +x "$work/bin/$tool"
done

# The steps as the set-up names them, in order.
steps=("setting up lo, qv0 and qv2" "the units' namespace" "the namespace behind qv2"
    "moving qv1 and qv3 into their namespaces" "setting up qv1 in its namespace"
    "setting up qv3 in its namespace" "a packet across qv0 to 10.77.0.2 and back"
    "a packet across qv2 to 10.78.0.2 and back")
index_of() {
    local i
    for i in "${!steps[@]}"; do
        [ "${steps[$i]}" != "$1" ] || { echo "$i"; return; }
    done
    echo -1
}

# The call held up | faked (done nothing) or held | the step it is in | the
# last step that can run out of time after it.
cases=(
    "link set qv1 netns||moving qv1 and qv3 into their namespaces|moving qv1 and qv3 into their namespaces"
    "sleep infinity||the units' namespace|the units' namespace"
    "addr add 10.77.0.2/24|faked|setting up qv1 in its namespace|a packet across qv0 to 10.77.0.2 and back"
)
failures=0
for c in "${cases[@]}"; do
    IFS='|' read -r held faked first last <<<"$c"
    rm -f "$work/mark"
    out=$(PATH="$work/bin:$PATH" QV_HELD=$held QV_FAKED=$faked QV_MARK=$work/mark \
        QV_NETNS_SETUP_SECONDS=$bound sh "$here/in_private_netns.sh" true 2>&1)
    rc=$?
    named=$(sed -n "s/^in_private_netns.sh: failed: \(.*\): not done within the set-up's bound of $bound s.*/\1/p" <<<"$out")
    at=$(index_of "$named")
    why=
    if [ $rc -eq 77 ]; then
        why="it reports itself skipped (exit 77), as if no namespace could be made"
    elif [ $rc -ne 1 ]; then
        why="it exits $rc, not 1"
    elif [ "$at" -lt 0 ]; then
        why="it names no step of the set-up that ran out of its $bound s"
    elif [ -e "$work/mark" ]; then
        [ "$at" -ge "$(index_of "$first")" ] && [ "$at" -le "$(index_of "$last")" ] ||
            why="it names \"$named\", not \"$first\""
    else
        # Not reached yet: a step before it, or its own step before the call.
        [ "$at" -le "$(index_of "$first")" ] || why="it names \"$named\", which never began"
    fi
    if [ -n "$why" ]; then
        echo "FAILED: with \"$held\" held up, $why:"
        echo "$out" | sed 's/^/    /'
        failures=$((failures + 1))
    else
        echo "ok: with \"$held\" held up it fails at \"$named\""
    fi
done
[ $failures -eq 0 ]
