// The two network namespaces tests/link/in_private_netns.sh makes: the
// test's own (loopback and qv0: 10.77.0.1, 10.77.0.3) and the units' behind
// the veth pair (loopback and qv1: 10.77.0.2), named by QV_UNIT_NETNS. A
// simulated unit opens its sockets in the units' namespace, so everything
// between it and the program crosses the veth as on a real LAN.
#pragma once
#include <fcntl.h>
#include <net/if.h>
#include <sched.h>
#include <unistd.h>

#include <cstdlib>
#include <set>
#include <string>

namespace qv::test {

inline std::set<std::string> AdapterNames() {
    std::set<std::string> names;
    struct if_nameindex* list = ::if_nameindex();
    if (!list)
        return names;
    for (struct if_nameindex* i = list; i->if_index != 0; ++i)
        names.insert(i->if_name);
    ::if_freenameindex(list);
    return names;
}

// Runs `make` with this thread inside the units' namespace, then returns
// to its own; false (and nothing run) when that namespace is not there.
template <class Make> bool InUnitNetns(Make&& make) {
    const char* path = std::getenv("QV_UNIT_NETNS");
    if (!path)
        return false;
    const int own = ::open("/proc/thread-self/ns/net", O_RDONLY | O_CLOEXEC);
    const int units = ::open(path, O_RDONLY | O_CLOEXEC);
    bool entered = own >= 0 && units >= 0 && ::setns(units, CLONE_NEWNET) == 0;
    if (entered) {
        entered = AdapterNames() == std::set<std::string>{"lo", "qv1"};
        if (entered)
            make();
        if (::setns(own, CLONE_NEWNET) != 0)
            std::abort(); // a test must never go on in the wrong namespace
    }
    if (own >= 0)
        ::close(own);
    if (units >= 0)
        ::close(units);
    return entered;
}

// Only loopback and qv0 here, and the units' namespace behind it.
inline bool InsideTheTestNetns() {
    return AdapterNames() == std::set<std::string>{"lo", "qv0"} && InUnitNetns([] {});
}

} // namespace qv::test
