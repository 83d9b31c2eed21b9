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
#
# The set-up (private_netns_setup.bash, inside the new namespace) waits for
# each step by what ends it, all within one bound of QV_NETNS_SETUP_SECONDS
# (60 unless given); a step that fails or is not over in time fails the run
# (exit 1) and is named. Exits 77 (skipped) only where the account may not
# make network namespaces, or the kernel makes no veth pairs, and says which.
#   in_private_netns.sh PROGRAM [ARGS...]
set -u

for tool in unshare ip nsenter setpriv bash timeout; do
    if ! command -v $tool >/dev/null 2>&1; then
        echo "skipped: $tool (util-linux, iproute2, coreutils) is needed for private network namespaces"
        exit 77
    fi
done

here=$(dirname "$0")
# As root a network namespace alone; otherwise inside a user namespace,
# where the system allows those.
if unshare --net true 2>/dev/null; then
    exec unshare --net bash "$here/private_netns_setup.bash" "$@"
fi
if unshare --user --map-root-user --net true 2>/dev/null; then
    exec unshare --user --map-root-user --net bash "$here/private_netns_setup.bash" "$@"
fi
echo "skipped: this account may not make a network namespace (unshare --net)"
exit 77
