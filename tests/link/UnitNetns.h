// The network namespaces tests/link/in_private_netns.sh makes: the test's
// own (loopback, qv0: 10.77.0.1, 10.77.0.3, and a second adapter qv2:
// 10.78.0.1), the units' behind qv0's veth pair (loopback and qv1:
// 10.77.0.2), named by QV_UNIT_NETNS, and the one behind the second adapter
// (loopback and qv3: 10.78.0.2), named by QV_OTHER_NETNS. A simulated unit
// opens its sockets in the units' namespace, so everything between it and the
// program crosses the veth as on a real LAN.
#pragma once
#include <fcntl.h>
#include <net/if.h>
#include <sched.h>
#include <unistd.h>

#include <cstdlib>
#include <set>
#include <string>
#include <utility>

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

// Runs `make` with this thread inside the namespace that the variable
// `where` names, when it holds exactly `adapters`, then returns to its own;
// false (and nothing run) when that namespace is not there.
template <class Make>
bool InNetns(const char* where, const std::set<std::string>& adapters, Make&& make) {
    const char* path = std::getenv(where);
    if (!path)
        return false;
    const int own = ::open("/proc/thread-self/ns/net", O_RDONLY | O_CLOEXEC);
    const int there = ::open(path, O_RDONLY | O_CLOEXEC);
    bool entered = own >= 0 && there >= 0 && ::setns(there, CLONE_NEWNET) == 0;
    if (entered) {
        entered = AdapterNames() == adapters;
        if (entered)
            make();
        if (::setns(own, CLONE_NEWNET) != 0)
            std::abort(); // a test must never go on in the wrong namespace
    }
    if (own >= 0)
        ::close(own);
    if (there >= 0)
        ::close(there);
    return entered;
}

// In the units' namespace, behind qv0.
template <class Make> bool InUnitNetns(Make&& make) {
    return InNetns("QV_UNIT_NETNS", {"lo", "qv1"}, std::forward<Make>(make));
}

// In the namespace behind the second adapter, qv2.
template <class Make> bool InOtherNetns(Make&& make) {
    return InNetns("QV_OTHER_NETNS", {"lo", "qv3"}, std::forward<Make>(make));
}

// Only loopback, qv0 and qv2 here, and the namespaces behind them.
inline bool InsideTheTestNetns() {
    return AdapterNames() == std::set<std::string>{"lo", "qv0", "qv2"} && InUnitNetns([] {}) &&
           InOtherNetns([] {});
}

} // namespace qv::test
