#!/bin/sh
# Runs a test program inside a network namespace of its own, so that its
# broadcasts never reach the machine's network: loopback and qv0 (10.77.0.1,
# 10.77.0.3), the default route on qv0, which the limited broadcast
# 255.255.255.255 needs. The other end of the veth pair, qv1 (10.77.0.2),
# stands in a second namespace for the units, named to the program by
# QV_UNIT_NETNS; its holder ends with the program. Nothing links either
# namespace to the outside. Exits 77 (skipped) when they cannot be made.
#   in_private_netns.sh PROGRAM [ARGS...]
set -u

for tool in unshare ip nsenter setpriv; do
    if ! command -v $tool >/dev/null 2>&1; then
        echo "skipped: $tool (util-linux, iproute2) is needed for private network namespaces"
        exit 77
    fi
done

# Inside the namespace: "$0" is the program, "$@" its arguments.
setup='
skip() { echo "skipped: the network of the private namespaces could not be set up"; exit 77; }
{ ip link set lo up &&
  ip link add qv0 type veth peer name qv1 &&
  ip addr add 10.77.0.1/24 dev qv0 &&
  ip addr add 10.77.0.3/24 dev qv0 &&
  ip link set qv0 up &&
  ip route add default dev qv0; } || skip
setpriv --pdeathsig KILL unshare --net sleep 3600 &
units=$!
own=$(readlink /proc/$$/ns/net)
tries=0
while [ "$(readlink /proc/$units/ns/net 2>/dev/null)" = "$own" ]; do
    tries=$((tries + 1))
    [ $tries -lt 500 ] || skip
    sleep 0.01
done
{ ip link set qv1 netns $units &&
  nsenter --net=/proc/$units/ns/net sh -c "ip link set lo up &&
      ip addr add 10.77.0.2/24 dev qv1 && ip link set qv1 up && ip route add default dev qv1"; } || skip
QV_UNIT_NETNS=/proc/$units/ns/net
export QV_UNIT_NETNS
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
