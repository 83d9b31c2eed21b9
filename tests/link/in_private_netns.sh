#!/bin/sh
# Runs a test program inside a network namespace of its own, so that its
# broadcasts never reach the machine's network: loopback, qv0 (10.77.0.1,
# 10.77.0.3) with the default route, which the limited broadcast
# 255.255.255.255 needs, and a second adapter qv2 (10.78.0.1). The other end
# of each veth pair stands in a namespace of its own: qv1 (10.77.0.2) in the
# units' one, named to the program by QV_UNIT_NETNS, and qv3 (10.78.0.2) in
# another, QV_OTHER_NETNS, for what lies behind the second adapter. Their
# holders end with the program. Nothing links any of them to the outside.
# The program starts only once a packet has crossed each pair both ways.
# Exits 77 (skipped) when they cannot be made.
#   in_private_netns.sh PROGRAM [ARGS...]
set -u

for tool in unshare ip nsenter setpriv bash; do
    if ! command -v $tool >/dev/null 2>&1; then
        echo "skipped: $tool (util-linux, iproute2) is needed for private network namespaces"
        exit 77
    fi
done

# Inside the namespace: "$0" is the program, "$@" its arguments.
setup='
skip() { echo "skipped: the network of the private namespaces could not be set up: $1"; exit 77; }
own=$(readlink /proc/$$/ns/net)
# A namespace held by a process that ends with this one; its pid in $holder.
hold() {
    setpriv --pdeathsig KILL unshare --net sleep 3600 &
    holder=$!
    tries=0
    while [ "$(readlink /proc/$holder/ns/net 2>/dev/null)" = "$own" ]; do
        tries=$((tries + 1))
        [ $tries -lt 500 ] || skip "no namespace for the far ends"
        sleep 0.01
    done
}
# The far end of a pair: DEVICE ADDRESS moved into the namespace of PID, up,
# with its default route there.
far_end() {
    { ip link set $1 netns $3 &&
      nsenter --net=/proc/$3/ns/net sh -c "ip link set lo up &&
          ip addr add $2/24 dev $1 && ip link set $1 up && ip route add default dev $1"; } ||
        skip "$1"
}
# Until a packet has crossed the pair both ways: a datagram to the far
# address makes this end ask for its hardware address, and the entry is
# confirmed (REACHABLE) only once the question went over and the answer came
# back. A pair just brought up may drop packets for a while. At most about
# 20 seconds; the datagram is sent again each half second.
crosses() {
    tries=0
    until ip neigh show $2 dev $1 | grep -q REACHABLE; do
        [ $tries -lt 400 ] || skip "no packet crossed $1 both ways"
        if [ $((tries % 4)) -eq 0 ]; then
            ip neigh flush to $2 dev $1 2>/dev/null
            bash -c "echo probe >/dev/udp/$2/9" 2>/dev/null
        fi
        tries=$((tries + 1))
        sleep 0.05
    done
}
{ ip link set lo up &&
  ip link add qv0 type veth peer name qv1 &&
  ip addr add 10.77.0.1/24 dev qv0 &&
  ip addr add 10.77.0.3/24 dev qv0 &&
  ip link set qv0 up &&
  ip route add default dev qv0 &&
  ip link add qv2 type veth peer name qv3 &&
  ip addr add 10.78.0.1/24 dev qv2 &&
  ip link set qv2 up; } || skip "qv0, qv2"
hold
units=$holder
hold
others=$holder
far_end qv1 10.77.0.2 $units
far_end qv3 10.78.0.2 $others
crosses qv0 10.77.0.2
crosses qv2 10.78.0.2
QV_UNIT_NETNS=/proc/$units/ns/net
QV_OTHER_NETNS=/proc/$others/ns/net
export QV_UNIT_NETNS QV_OTHER_NETNS
exec "$0" "$@"'

# As root a network namespace alone; otherwise inside a user namespace,
# where the system allows those.
if unshare --net true 2>/dev/null; then
    exec unshare --net sh -c "$setup" "$@"
fi
if unshare --user --map-root-user --net true 2>/dev/null; then
    exec unshare --user --map-root-user --net sh -c "$setup" "$@"
fi
echo "skipped: this account may not make a network namespace (unshare --net)"
exit 77
