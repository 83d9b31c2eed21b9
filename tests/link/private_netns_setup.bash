#!/usr/bin/env bash
# The network of in_private_netns.sh, made inside its new network namespace:
# loopback, qv0 and qv2 here, their veth peers qv1 and qv3 each in a
# namespace of its own, held by a process that ends with the program. Each
# step is waited for by what ends it (the commands' end, the holder's word
# that it holds its namespace, the far end's answer), all within one bound
# of QV_NETNS_SETUP_SECONDS (60 unless given). A step that fails, or is not
# over when the bound runs out, fails the run (exit 1) and is named.
#   private_netns_setup.bash PROGRAM [ARGS...]
set -u
limit=${QV_NETNS_SETUP_SECONDS:-60}
end=$((SECONDS + limit))

fail() {
    echo "in_private_netns.sh: failed: $1" >&2
    exit 1
}
late() {
    fail "$1: not done within the set-up's bound of $limit s (QV_NETNS_SETUP_SECONDS)"
}
# $left: the seconds left of the bound; once none are, STEP is named.
take_left() {
    left=$((end - SECONDS))
    [ $left -gt 0 ] || late "$1"
}
# STEP SCRIPT: the shell commands, ended by the bound.
step() {
    local out rc
    take_left "$1"
    out=$(timeout "$left" sh -c "$2" 2>&1)
    rc=$?
    [ $rc -ne 124 ] || late "$1"
    [ $rc -eq 0 ] || fail "$1: $out"
}
# A namespace held by a process that ends with the program: its pid in
# $holder once it says it holds it.
hold() {
    local fd
    take_left "$1"
    exec {fd}< <(exec setpriv --pdeathsig KILL unshare --net sh -c 'echo $$; exec sleep infinity')
    if ! read -r -t "$left" -u "$fd" holder; then
        take_left "$1"
        fail "$1: unshare --net made none"
    fi
    exec {fd}<&-
}
# The far end of a pair: DEVICE in the namespace of PID, up, with its
# ADDRESS and its default route.
far_end() {
    step "setting up $1 in its namespace" "nsenter --net=/proc/$3/ns/net sh -c '
        ip link set lo up && ip addr add $2/24 dev $1 && ip link set $1 up &&
        ip route add default dev $1'"
}
# Until a packet has crossed a pair both ways: a connection to a port where
# nothing listens on the far address is refused by the far end, which needs
# our hardware address asked for and told across the pair. The kernel waits
# for that answer and asks again while a pair just brought up drops what it
# is given; when it stops asking, the connection is tried again.
crosses() {
    local name="a packet across $1 to $2 and back" out
    while :; do
        take_left "$name"
        out=$(LC_ALL=C timeout "$left" bash -c "exec 3<>/dev/tcp/$2/9" 2>&1) && return
        case $out in
        *refused*) return ;;
        *"No route to host"*) ;;
        "") late "$name" ;;
        *) fail "$name: $out" ;;
        esac
    done
}

if ! out=$(ip link add qv0 type veth peer name qv1 2>&1); then
    echo "skipped: this kernel makes no veth pair in a network namespace: $out"
    exit 77
fi
step "setting up lo, qv0 and qv2" "ip link set lo up &&
    ip addr add 10.77.0.1/24 dev qv0 && ip addr add 10.77.0.3/24 dev qv0 &&
    ip link set qv0 up && ip route add default dev qv0 &&
    ip link add qv2 type veth peer name qv3 && ip addr add 10.78.0.1/24 dev qv2 &&
    ip link set qv2 up"
hold "the units' namespace"
units=$holder
hold "the namespace behind qv2"
others=$holder
step "moving qv1 and qv3 into their namespaces" \
    "ip link set qv1 netns $units && ip link set qv3 netns $others"
far_end qv1 10.77.0.2 "$units"
far_end qv3 10.78.0.2 "$others"
crosses qv0 10.77.0.2
crosses qv2 10.78.0.2
QV_UNIT_NETNS=/proc/$units/ns/net
QV_OTHER_NETNS=/proc/$others/ns/net
export QV_UNIT_NETNS QV_OTHER_NETNS
exec "$@"
