/*
 * Moves the link settings between the profile section kCommSection and a CommSettings value,
 * turning the fixed char text fields into wide text and back through the caller's code page.
 * LoadCommSettings fills each stored field from the profile or a default, SaveCommSettings writes
 * the same keys back after making sure the section exists, and SerialDevicePath turns the stored
 * port name into a device path.
 */
#include "link/CommSettings.h"

#include <cstring>
#include <optional>
#include <string>

#include "document/CodePageText.h"
#include "platform/ProfileStore.h"
#include "platform/Utf8.h"

namespace qv {

namespace {

// An absent value gives `fallback` unchanged; a stored value is passed on as read and narrowed
// only by the caller's cast.
uint32_t Number(const ProfileStore& p, const char* name, uint32_t fallback) {
    const std::optional<uint32_t> v = p.ReadNumber(kCommSection, name);
    return v ? *v : fallback;
}

// Missing: the default (an empty field). Present: the text when it fits,
// otherwise an empty field.
template <size_t N>
void Text(const ProfileStore& p, const char* name, uint32_t codePage, char (&field)[N]) {
    // Zeroing first means that every early return below leaves an empty field whose text ends in a
    // NUL.
    std::memset(field, 0, N);
    const std::optional<std::wstring> w = p.ReadText(kCommSection, name);
    if (!w)
        return;
    const std::optional<std::string> mb = WideToMulti(*w, codePage);
    // N - 1 keeps the last byte for the NUL: for an address field (N = 20), 19 bytes fit and a
    // 20-byte text leaves the field empty.
    if (!mb || mb->empty() || mb->size() > N - 1)
        return;
    std::memcpy(field, mb->data(), mb->size());
}

template <size_t N> std::wstring WideOf(const char (&field)[N], uint32_t codePage) {
    return MultiToWide(field, N, codePage);
}

} // namespace

// Defaults: a serial link, extended frames, port 9094, 3000 ms time-outs, 115200 baud, 8 data
// bits, parity 1 and stop bits 0. Narrowing casts wrap, so a stored time-out of 70000 loads as
// 4464.
void LoadCommSettings(const ProfileStore& p, uint32_t cp, CommSettings& s) {
    s.CommType = Number(p, "CommType", kCommSerial);
    // Any stored value other than 0, for example 5, loads as 1.
    s.Cmd2K = Number(p, "2KCmd", 1) != 0 ? 1 : 0;
    Text(p, "PCIPAddr", cp, s.PCIPAddr);
    Text(p, "TCP IPAddr", cp, s.TcpIPAddr);
    s.TcpPort = Number(p, "TCP Port", 9094);
    s.TcpSendTimeout = static_cast<uint16_t>(Number(p, "TCP SendTimeout", 3000));
    s.TcpRecvTimeout = static_cast<uint16_t>(Number(p, "TCP RecvTimeout", 3000));
    s.TcpConnectTimeout = static_cast<uint16_t>(Number(p, "TCP ConnectTimeout", 3000));
    Text(p, "COM Name", cp, s.ComName);
    s.ComBaudRate = Number(p, "COM BaudRate", 115200);
    s.ComByteSize = static_cast<uint8_t>(Number(p, "COM ByteSize", 8));
    s.ComParity = static_cast<uint8_t>(Number(p, "COM Parity", 1));
    s.ComStopBits = static_cast<uint8_t>(Number(p, "COM StopBits", 0));
    s.ComSendTimeout = static_cast<uint16_t>(Number(p, "COM SendTimeout", 3000));
    s.ComRecvTimeout = static_cast<uint16_t>(Number(p, "COM RecvTimeout", 3000));
}

// Station and HandShake are not written, which matches the load that never reads them.
void SaveCommSettings(ProfileStore& p, uint32_t cp, const CommSettings& s) {
    if (!p.SectionExists(kCommSection))
        p.CreateSection(kCommSection);
    p.WriteNumber(kCommSection, "CommType", s.CommType);
    p.WriteNumber(kCommSection, "2KCmd", s.Cmd2K);
    p.WriteText(kCommSection, "PCIPAddr", WideOf(s.PCIPAddr, cp));
    p.WriteText(kCommSection, "TCP IPAddr", WideOf(s.TcpIPAddr, cp));
    p.WriteNumber(kCommSection, "TCP Port", s.TcpPort);
    p.WriteNumber(kCommSection, "TCP SendTimeout", s.TcpSendTimeout);
    p.WriteNumber(kCommSection, "TCP RecvTimeout", s.TcpRecvTimeout);
    p.WriteNumber(kCommSection, "TCP ConnectTimeout", s.TcpConnectTimeout);
    p.WriteText(kCommSection, "COM Name", WideOf(s.ComName, cp));
    p.WriteNumber(kCommSection, "COM BaudRate", s.ComBaudRate);
    p.WriteNumber(kCommSection, "COM ByteSize", s.ComByteSize);
    p.WriteNumber(kCommSection, "COM Parity", s.ComParity);
    p.WriteNumber(kCommSection, "COM StopBits", s.ComStopBits);
    p.WriteNumber(kCommSection, "COM SendTimeout", s.ComSendTimeout);
    p.WriteNumber(kCommSection, "COM RecvTimeout", s.ComRecvTimeout);
}

std::string SerialDevicePath(const CommSettings& s, uint32_t cp) {
    const std::wstring wide = WideOf(s.ComName, cp);
    // U+FFFD in the wide text marks bytes that the code page could not convert, so such a name
    // gives no path at all.
    if (wide.empty() || wide.find(L'\xFFFD') != std::wstring::npos)
        return {};
    const std::string name = WideToUtf8(wide);
    // "ttyS0" becomes "/dev/ttyS0", and "/dev/ttyUSB0" is returned unchanged.
    return name[0] == '/' ? name : "/dev/" + name;
}

} // namespace qv
