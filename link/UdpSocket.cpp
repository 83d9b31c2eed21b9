/*
 * Wraps a non-blocking IPv4 datagram socket bound to kSearchPort, used to broadcast search
 * datagrams and collect the replies. When a PC address is configured, Open finds the adapter
 * holding it, that network's broadcast address and the loopback adapter. Broadcast then sends from
 * that address out of that adapter, and Receive keeps only datagrams whose destination and arrival
 * adapter pass Accepts. Without a PC address ifIndex_ stays 0 and every datagram is taken. Open
 * must succeed first; otherwise Broadcast and Receive report EBADF.
 */
#include "link/UdpSocket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include "link/PosixIo.h"
#include "link/TcpConnection.h"

namespace qv {

namespace {
using namespace link_result;

// The adapter holding `address` and that network's broadcast address (the
// one the adapter names, else the address with every host bit set), and the
// loopback adapter: 0, or EADDRNOTAVAIL when no adapter of this machine holds
// the address.
int FindAdapter(in_addr address, int& ifIndex, in_addr& broadcast, int& loopbackIndex) {
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0)
        return errno;
    int err = EADDRNOTAVAIL;
    loopbackIndex = 0;
    // The first loopback adapter found is noted for Accepts; the index is 0 when the machine lists
    // none.
    for (const ifaddrs* a = list; a; a = a->ifa_next)
        if ((a->ifa_flags & IFF_LOOPBACK) && loopbackIndex == 0)
            loopbackIndex = static_cast<int>(::if_nametoindex(a->ifa_name));
    for (const ifaddrs* a = list; a; a = a->ifa_next) {
        if (!a->ifa_addr || a->ifa_addr->sa_family != AF_INET ||
            reinterpret_cast<const sockaddr_in*>(a->ifa_addr)->sin_addr.s_addr != address.s_addr)
            continue;
        ifIndex = static_cast<int>(::if_nametoindex(a->ifa_name));
        // An entry whose name gives no index is passed over, and the search goes on.
        if (ifIndex == 0)
            continue;
        broadcast.s_addr = htonl(INADDR_BROADCAST);
        if (a->ifa_netmask)
            broadcast.s_addr =
                address.s_addr |
                ~reinterpret_cast<const sockaddr_in*>(a->ifa_netmask)->sin_addr.s_addr;
        // An adapter given no broadcast address reports its own address there.
        const auto* named = reinterpret_cast<const sockaddr_in*>(a->ifa_broadaddr);
        if ((a->ifa_flags & IFF_BROADCAST) && named && named->sin_addr.s_addr != 0 &&
            named->sin_addr.s_addr != address.s_addr)
            broadcast = named->sin_addr;
        err = 0;
        break;
    }
    ::freeifaddrs(list);
    return err;
}

} // namespace

UdpSocket::~UdpSocket() {
    posix_io::CloseQuietly(*this);
}

LinkResult UdpSocket::Open(uint32_t& lastError) {
    posix_io::CloseQuietly(*this);
    ifIndex_ = 0;
    read_ = 0;
    // With no PC address text the adapter search is skipped and ifIndex_ stays 0, which turns off
    // both filtering and source selection.
    if (settings_.PCIPAddr[0]) {
        if (!ParseIpv4(settings_.PCIPAddr, pcAddress_)) {
            lastError = EINVAL;
            return kSocketBind;
        }
        if (const int err = FindAdapter(pcAddress_, ifIndex_, pcBroadcast_, loopbackIndex_)) {
            ifIndex_ = 0;
            lastError = static_cast<uint32_t>(err);
            return kSocketBind;
        }
    }
    const int fd = NewIpv4Socket(SOCK_DGRAM, lastError);
    if (fd < 0)
        return kUdpNoSocket;
    const posix_io::OpenFailure fail(fd, lastError);
    const int one = 1;
    (void)::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    // Each datagram's destination and adapter, to keep those of the PC address.
    if (ifIndex_ != 0 && ::setsockopt(fd, IPPROTO_IP, IP_PKTINFO, &one, sizeof one) != 0)
        return fail(kSocketBind, errno);
    if (const int err = BindLocal(fd, "", kSearchPort))
        return fail(kSocketBind, err);
    // Non-blocking lets Receive return at once when nothing is waiting.
    if (!posix_io::SetNonBlocking(fd))
        return fail(kUdpNonBlocking, errno);
    if (::setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &one, sizeof one) != 0)
        return fail(kUdpBroadcast, errno);
    fd_ = fd;
    return kOk;
}

LinkResult UdpSocket::Broadcast(const uint8_t* datagram, size_t size, uint16_t port,
                                uint32_t& lastError) {
    if (fd_ < 0) {
        lastError = EBADF;
        return kUdpSend;
    }
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = htonl(INADDR_BROADCAST);
    iovec data{const_cast<uint8_t*>(datagram), size};
    msghdr msg{};
    msg.msg_name = &to;
    msg.msg_namelen = sizeof to;
    msg.msg_iov = &data;
    msg.msg_iovlen = 1;
    // From the PC address, out of its adapter.
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(in_pktinfo))] = {};
    // On Linux the control message picks the outgoing adapter by ipi_ifindex and the sender
    // address by ipi_spec_dst.
    if (ifIndex_ != 0) {
        msg.msg_control = control;
        msg.msg_controllen = sizeof control;
        cmsghdr* c = CMSG_FIRSTHDR(&msg);
        c->cmsg_level = IPPROTO_IP;
        c->cmsg_type = IP_PKTINFO;
        c->cmsg_len = CMSG_LEN(sizeof(in_pktinfo));
        in_pktinfo from{};
        from.ipi_ifindex = ifIndex_;
        from.ipi_spec_dst = pcAddress_;
        std::memcpy(CMSG_DATA(c), &from, sizeof from);
    }
    ssize_t n;
    do {
        n = ::sendmsg(fd_, &msg, MSG_NOSIGNAL);
    } while (n < 0 && errno == EINTR);
    // A datagram goes out whole or not at all, so a short count is reported as EIO.
    if (n < 0 || static_cast<size_t>(n) != size) {
        lastError = n < 0 ? static_cast<uint32_t>(errno) : EIO;
        return kUdpSend;
    }
    return kOk;
}

bool UdpSocket::Accepts(in_addr to, int ifIndex) const {
    if (ifIndex_ == 0)
        return true;
    if (to.s_addr == pcAddress_.s_addr)
        return ifIndex == ifIndex_ || (ifIndex == loopbackIndex_ && loopbackIndex_ != 0);
    return ifIndex == ifIndex_ &&
           (to.s_addr == htonl(INADDR_BROADCAST) || to.s_addr == pcBroadcast_.s_addr);
}

LinkResult UdpSocket::Receive(uint8_t* buffer, int& length, uint32_t& lastError) {
    // length is 0 when nothing is waiting and -1 on an error, both with kOk, so callers tell the
    // cases apart by length.
    length = 0;
    if (fd_ < 0) {
        lastError = EBADF;
        length = -1;
        return kOk;
    }
    for (;;) {
        iovec data{buffer, kUdpReceiveSize};
        alignas(cmsghdr) char control[CMSG_SPACE(sizeof(in_pktinfo))];
        msghdr msg{};
        msg.msg_iov = &data;
        msg.msg_iovlen = 1;
        msg.msg_control = control;
        msg.msg_controllen = sizeof control;
        const ssize_t n = ::recvmsg(fd_, &msg, MSG_DONTWAIT);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            if (errno != EAGAIN && errno != EWOULDBLOCK) {
                lastError = static_cast<uint32_t>(errno);
                length = -1;
            }
            return kOk;
        }
        // read_ counts every datagram taken from the socket, rejected ones included.
        ++read_;
        if (ifIndex_ != 0) {
            cmsghdr* c = CMSG_FIRSTHDR(&msg);
            while (c && !(c->cmsg_level == IPPROTO_IP && c->cmsg_type == IP_PKTINFO))
                c = CMSG_NXTHDR(&msg, c);
            in_pktinfo info{};
            if (c)
                std::memcpy(&info, CMSG_DATA(c), sizeof info);
            // A datagram without destination facts, or one that fails Accepts, is discarded with
            // the buffer zeroed, and the next one is read.
            if (!c || !Accepts(info.ipi_addr, info.ipi_ifindex)) {
                std::memset(buffer, 0, kUdpReceiveSize);
                continue;
            }
        }
        length = static_cast<int>(n);
        return kOk;
    }
}

LinkResult UdpSocket::Close(uint32_t& lastError) {
    // CloseDescriptor marks fd_ closed before closing, so a second Close returns kOk.
    return posix_io::CloseDescriptor(fd_, kUdpClose, lastError);
}

} // namespace qv
