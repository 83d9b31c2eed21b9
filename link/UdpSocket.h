// The broadcast socket of the unit search (link/UnitSearch.h): its steps.
#pragma once
#include <cstddef>
#include <cstdint>

#include <netinet/in.h>

#include "link/CommSettings.h"
#include "link/LinkResult.h"

namespace qv {

constexpr uint16_t kSearchPort = 9090;
constexpr size_t kUdpReceiveSize = 1024;

class UdpSocket {
public:
    explicit UdpSocket(const CommSettings& settings) : settings_(settings) {}
    ~UdpSocket();
    UdpSocket(const UdpSocket&) = delete;
    UdpSocket& operator=(const UdpSocket&) = delete;

    // Listens on port 9090, where the replies come, with SO_REUSEADDR.
    // A socket bound to one address hears no broadcast on this system, and a
    // unit outside the PC's network often can answer only by one; so the
    // socket binds the any-address also when `PCIPAddr` is set, and then
    // sends from that address on its adapter and takes in only what arrives
    // on that adapter for that address or as a broadcast there (and what
    // this machine sends itself to that address): a reply that came in on
    // another adapter is from a unit of another network.
    // 132 no socket; 137 `PCIPAddr` is no address of this machine or the
    // bind failed; 133 not non-blocking; 134 no broadcasting. A failed open
    // closes the socket.
    LinkResult Open(uint32_t& lastError);
    bool IsOpen() const { return fd_ >= 0; }
    int Handle() const { return fd_; }
    // The datagram to 255.255.255.255:port (from `PCIPAddr` on its adapter
    // when set); 231 on failure.
    LinkResult Broadcast(const uint8_t* datagram, size_t size, uint16_t port, uint32_t& lastError);
    // One non-blocking receive of at most 1024 bytes: length is the
    // datagram's length, 0 when none is waiting, -1 after an error (with
    // lastError). Datagrams for another adapter are passed over. Always 0.
    LinkResult Receive(uint8_t* buffer, int& length, uint32_t& lastError);
    LinkResult Close(uint32_t& lastError);
    // The datagrams received since Open, those passed over included: what
    // came off the wire, for a test that waits for it.
    size_t DatagramsRead() const { return read_; }

private:
    // Whether a datagram to `to` that arrived on adapter `ifIndex` is ours.
    bool Accepts(in_addr to, int ifIndex) const;

    const CommSettings& settings_;
    int fd_ = -1;
    // With `PCIPAddr`: the address, its adapter and that network's
    // broadcast address; ifIndex_ is 0 without it.
    in_addr pcAddress_{};
    in_addr pcBroadcast_{};
    int ifIndex_ = 0;
    int loopbackIndex_ = 0; // this machine's own traffic
    size_t read_ = 0;
};

} // namespace qv
