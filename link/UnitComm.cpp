/*
 * Implements the link object's commands. Each one-shot command opens the transport chosen by
 * `CommType`, sends a finished frame through SendFrame, receives and checks the reply through
 * ReceiveReply, and closes the link again through OneShot. `active_` points at whichever of
 * `serial_` or `tcp_` is open, and every send and receive dispatches on it. `reader_` holds
 * buffered input and is dropped on each send and close. `lineOutOfStep_` is shared across calls: a
 * failed send or receive sets it, and the next SendFrame first drains the line until it falls
 * silent. Multi-frame reads and block writes go frame by frame and test the progress sink's cancel
 * flag before each frame.
 */
#include "link/UnitComm.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "document/CodePageText.h"
#include "document/Scramble.h"
#include "link/PosixIo.h"
#include "platform/ProfileStore.h"

namespace qv {

using namespace link_result;

namespace {

std::string Format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// Formats into a 128-byte buffer. vsnprintf returns the length the output would have had, so it is
// clamped: n = 200 keeps 127 characters, and a negative n gives an empty string.
std::string Format(const char* fmt, ...) {
    char buf[128];
    va_list ap;
    va_start(ap, fmt);
    const int n = std::vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    return std::string(buf, n < 0 ? 0 : std::min<size_t>(static_cast<size_t>(n), sizeof buf - 1));
}

// Builds "%", then kStation, then the body. This is the head shared by the station requests, for
// example "#RT" for the status read.
std::string Request(const char* body) {
    std::string f = "%";
    f += kStation;
    f += body;
    return f;
}

} // namespace

// The area is cut to 1 character and the address to at most 4. substr from position 0 accepts
// shorter strings, so "RCS" with {"R", "999E"} ends in "RCSR999E".
std::string ContactRequest(const char* command, const ContactName& contact) {
    std::string f = Request("#");
    f += command;
    f += contact.Area.substr(0, 1);
    f += contact.Address.substr(0, 4);
    return f;
}

// Each word comes from 4 hex characters, little-endian. For count 5, n = 3. Words 0 and 1 use
// characters 0 to 7. For word 2, at + 4 = 12 is past a 10-character text, so it is read from one
// byte and its high half is 0. The text must hold at least 2 × count characters.
void BlockTextToWords(const std::string& text, uint32_t count, uint16_t* words) {
    const uint32_t n = (count + 1) / 2;
    for (uint32_t k = 0; k < n; ++k) {
        const size_t at = size_t{4} * k;
        if (at + 4 <= text.size())
            words[k] = HexToWordLE(text.data() + at);
        else
            words[k] = HexToByte(text.data() + at); // odd count: the last byte alone
    }
}

CUnitComm::CUnitComm(ProfileStore& profile, uint32_t codePage, ProgressSink* progress,
                     PasswordPrompt* prompt, Sleeper& sleeper)
    : CodePage(codePage), profile_(profile), progress_(progress), prompt_(prompt),
      sleeper_(sleeper), serial_(CommSettings), tcp_(CommSettings), udp_(CommSettings) {
    // Runs after the transports are built. They hold a reference to CommSettings, so they see the
    // loaded values.
    LoadCommSettings();
}

CUnitComm::~CUnitComm() {
    CloseLinkQuiet();
}

void CUnitComm::SetLoginPassword(const std::string& mb) {
    // The text is cut at the first NUL; with none, find gives npos and the whole string is kept.
    const std::string t = mb.substr(0, mb.find('\0'));
    const size_t n = FitOnCharBoundary(t, 8, CodePage);
    // The buffer is zero-filled before at most 8 bytes are copied, so its ninth byte always ends
    // the password.
    std::memset(LoginPassword, 0, sizeof LoginPassword);
    std::memcpy(LoginPassword, t.data(), n);
}

bool CUnitComm::SetLoginPassword(const std::wstring& text) {
    const std::optional<std::string> mb = WideToMulti(text, CodePage);
    // A failed conversion returns before LoginPassword is touched.
    if (!mb)
        return false;
    SetLoginPassword(*mb);
    return true;
}

void CUnitComm::LoadCommSettings() {
    qv::LoadCommSettings(profile_, CodePage, CommSettings);
}
void CUnitComm::SaveCommSettings() {
    qv::SaveCommSettings(profile_, CodePage, CommSettings);
}

// ---- transport steps ----

LinkResult CUnitComm::OpenSerial() {
    LastError = 0;
    // Closing first leaves at most one transport open and clears `active_`. If the open fails,
    // `active_` stays null.
    CloseLinkQuiet();
    const LinkResult r = serial_.Open(SerialDevicePath(CommSettings, CodePage), LastError);
    if (r == kOk)
        active_ = &serial_;
    return r;
}

LinkResult CUnitComm::OpenTcp() {
    LastError = 0;
    CloseLinkQuiet();
    const LinkResult r = tcp_.Open(LastError);
    if (r == kOk) {
        active_ = &tcp_;
        lineOutOfStep_ = false; // nothing sent on the old connection comes on this one
    }
    return r;
}

LinkResult CUnitComm::SendSerial(const std::string& frame) {
    LastError = 0;
    // Both the frame reader's buffer and the transport's pending input are dropped. A byte left
    // from an earlier reply could otherwise start this one.
    reader_.Discard();
    serial_.DiscardInput();
    return serial_.Send(frame.data(), frame.size(), LastError);
}

LinkResult CUnitComm::SendTcp(const std::string& frame) {
    LastError = 0;
    reader_.Discard();
    tcp_.DiscardInput();
    return tcp_.Send(frame.data(), frame.size(), LastError);
}

LinkResult CUnitComm::RecvSerial(std::string& reply, size_t capacity) {
    LastError = 0;
    // `reader_` is shared by both transports and may already hold bytes read from the line.
    return reader_.ReadFrame(serial_, capacity, reply, LastError);
}

LinkResult CUnitComm::RecvTcp(std::string& reply, size_t capacity) {
    LastError = 0;
    return reader_.ReadFrame(tcp_, capacity, reply, LastError);
}

LinkResult CUnitComm::RecvSerialNoTimeout(std::string& reply, size_t capacity) {
    LastError = 0;
    // The long idle wait is set for this receive only. It is reset to 0 whatever the result.
    serial_.SetRecvIdleMs(NoTimeoutIdleMs);
    const LinkResult r = reader_.ReadFrame(serial_, capacity, reply, LastError);
    serial_.SetRecvIdleMs(0);
    return r;
}

LinkResult CUnitComm::CloseSerial() {
    LastError = 0;
    // The shared link state is cleared only when the serial port is the active link. Closing the
    // idle transport leaves the other one's state alone.
    if (active_ == &serial_) {
        active_ = nullptr;
        reader_.Discard();
    }
    return serial_.Close(LastError);
}

LinkResult CUnitComm::CloseTcp() {
    LastError = 0;
    if (active_ == &tcp_) {
        active_ = nullptr;
        reader_.Discard();
    }
    return tcp_.Close(LastError);
}

LinkResult CUnitComm::OpenUdp() {
    LastError = 0;
    // UDP is kept apart from `active_` and the frame reader, so the unit search can run while a
    // link is open.
    return udp_.Open(LastError);
}

LinkResult CUnitComm::BroadcastUdp(const uint8_t (&datagram)[3]) {
    LastError = 0;
    return udp_.Broadcast(datagram, sizeof datagram, UdpPort, LastError);
}

LinkResult CUnitComm::RecvUdp(uint8_t* buffer, int& length) {
    LastError = 0;
    return udp_.Receive(buffer, length, LastError);
}

LinkResult CUnitComm::CloseUdp() {
    LastError = 0;
    return udp_.Close(LastError);
}

LinkResult CUnitComm::OpenLink() {
    if (CommSettings.CommType == kCommSerial)
        return OpenSerial();
    if (CommSettings.CommType == kCommTcp)
        return OpenTcp();
    // An unknown `CommType` closes nothing and reports kSerialOpen with EINVAL.
    LastError = EINVAL;
    return kSerialOpen;
}

void CUnitComm::CloseLink() {
    CloseLinkQuiet();
}

void CUnitComm::CloseLinkQuiet() {
    uint32_t ignored = 0;
    // Both transports are closed whatever `active_` says. Errors go to a local, so LastError keeps
    // the detail of the failure that came before.
    active_ = nullptr;
    reader_.Discard();
    serial_.Close(ignored);
    tcp_.Close(ignored);
}

LinkResult CUnitComm::SendFrame(const std::string& frame) {
    // The drain is run only with a link open and the mark set. Its failure ends the request before
    // anything is sent.
    if (active_ && lineOutOfStep_) {
        const LinkResult quiet = AwaitQuietLine();
        if (quiet != kOk)
            return quiet;
    }
    LinkResult r = kSerialOpen;
    if (active_ == &serial_) {
        r = SendSerial(frame);
    } else if (active_ == &tcp_) {
        r = SendTcp(frame);
    } else {
        // With no link open the result is kSerialOpen with ENOTCONN, and the mark is left
        // unchanged.
        LastError = ENOTCONN;
        return r;
    }
    if (r != kOk)
        lineOutOfStep_ = true; // part of the frame may have gone out
    return r;
}

LinkResult CUnitComm::AwaitQuietLine() {
    // The quiet time is the active transport's receive time-out, at least 1 ms. With
    // TcpRecvTimeout 500, each read waits up to 500 ms of silence, and the drain gives up after
    // 2000 ms in all (kQuietLineLimit 4).
    const uint32_t quietMs = std::max<uint32_t>(
        1, active_ == &serial_ ? CommSettings.ComRecvTimeout : CommSettings.TcpRecvTimeout);
    const auto giveUp =
        posix_io::Clock::now() + std::chrono::milliseconds(quietMs * kQuietLineLimit);
    const auto setIdleMs = [this](uint32_t ms) {
        if (active_ == &serial_)
            serial_.SetRecvIdleMs(ms);
        else
            tcp_.SetRecvIdleMs(ms);
    };
    reader_.Discard();
    char scratch[4096];
    for (;;) {
        size_t got = 0;
        uint32_t err = 0;
        setIdleMs(quietMs);
        // `active_` is never null here, because SendFrame calls this only after checking it.
        const LinkResult r = active_->ReadSome(scratch, sizeof scratch, got, err);
        setIdleMs(0);
        // Only a read that timed out proves the line is quiet. Any other failure is returned with
        // its errno, and data that did arrive is dropped.
        if (r != kOk && err == ETIMEDOUT) {
            lineOutOfStep_ = false;
            return kOk;
        }
        if (r != kOk) {
            LastError = err;
            return r;
        }
        // The deadline is checked only after data arrived. The mark stays set, so the next request
        // drains again.
        if (posix_io::Clock::now() >= giveUp) {
            LastError = 0;
            return kReplyMismatch;
        }
    }
}

LinkResult CUnitComm::RecvFrame(std::string& reply, size_t capacity) {
    // With `longWait_` set, a serial receive goes through RecvSerialNoTimeout. TCP sets and resets
    // its own idle wait around RecvTcp.
    if (active_ == &serial_)
        return longWait_ ? RecvSerialNoTimeout(reply, capacity) : RecvSerial(reply, capacity);
    if (active_ == &tcp_) {
        tcp_.SetRecvIdleMs(longWait_ ? NoTimeoutIdleMs : 0);
        const LinkResult r = RecvTcp(reply, capacity);
        tcp_.SetRecvIdleMs(0);
        return r;
    }
    LastError = ENOTCONN;
    return kSerialOpen;
}

LinkResult CUnitComm::ReceiveReply(size_t capacity, ReplyKind kind, std::string_view echo,
                                   ReplyFrame& reply) {
    for (int stale = 0;; ++stale) {
        // Frames are received into the member `reply_`, so `reply` is valid only until the next
        // receive.
        LinkResult r = RecvFrame(reply_, capacity);
        if (r == kOk)
            r = CheckReply(reply_, kind, reply);
        if (r != kOk) {
            // A time-out, or a frame that cannot be trusted (perhaps the tail
            // of a late one): what belongs to this request may still come.
            lineOutOfStep_ = true;
            return r;
        }
        if (!AnswersAnotherRequest(reply, echo))
            return kOk;
        // With kMaxStaleReplies 4, the passes with stale 0 to 3 skip a mismatching answer. A fifth
        // mismatch, at stale 4, ends with kReplyMismatch and sets the mark, because the real
        // answer may still come.
        if (stale >= kMaxStaleReplies) {
            lineOutOfStep_ = true;
            return kReplyMismatch;
        }
    }
}

LinkResult CUnitComm::Exchange(const std::string& frame, size_t capacity, ReplyFrame& reply) {
    return ExchangeAs(frame, capacity, ReplyKind::First, reply);
}

LinkResult CUnitComm::ExchangeAs(const std::string& frame, size_t capacity, ReplyKind kind,
                                 ReplyFrame& reply) {
    LinkResult r = SendFrame(frame);
    if (r != kOk)
        return r;
    // The echo to check is taken from the request frame itself.
    r = ReceiveReply(capacity, kind, ExpectedEcho(frame), reply);
    if (r != kOk)
        return r;
    // An error frame becomes kUnitError, with the unit's own code in LastError.
    if (reply.isError) {
        LastError = reply.errorCode;
        return kUnitError;
    }
    return kOk;
}

// If OpenLink fails, the body never runs. The quiet close after the body keeps the LastError the
// body left.
LinkResult CUnitComm::OneShot(const std::function<LinkResult()>& body) {
    LastError = 0;
    LinkResult r = OpenLink();
    if (r != kOk)
        return r;
    r = body();
    CloseLinkQuiet();
    return r;
}

// ---- command bodies ----

LinkResult CUnitComm::DoReadContact(const ContactName& contact, uint16_t& value) {
    std::string f = ContactRequest("RCS", contact);
    ReplyFrame reply;
    const LinkResult r = Exchange(FinishFrame(f, false), kReplyCapacity, reply);
    if (r != kOk)
        return r;
    // Only '0' or '1' is accepted as the first data character, so `value` becomes 0 or 1.
    if (reply.data.empty() || (reply.data[0] != '0' && reply.data[0] != '1'))
        return kReplyMalformed;
    value = static_cast<uint16_t>(reply.data[0] - '0');
    return kOk;
}

LinkResult CUnitComm::DoSimple(const std::string& request) {
    std::string f = request;
    ReplyFrame reply;
    return Exchange(FinishFrame(f, false), kReplyCapacity, reply);
}

LinkResult CUnitComm::DoReadStatus(std::string& text) {
    std::string f = Request("#RT");
    ReplyFrame reply;
    const LinkResult r = Exchange(FinishFrame(f, false), kReplyCapacity, reply);
    if (r != kOk)
        return r;
    // The status fields lie at positions 6 to 21 (8 and 9 unused).
    if (reply.data.size() < 16 || !IsHexText(reply.data.substr(0, 2)) ||
        !IsHexText(reply.data.substr(4, 12)))
        return kReplyMalformed;
    text = reply_;
    return kOk;
}

LinkResult CUnitComm::DoPasswordCommand(int subCode, const std::string& scrambled) {
    if (subCode < 0 || subCode > 0xF)
        return kBadRequest;
    // The sub-code is one hex digit, so login (0xA) gives "#15A".
    std::string f = Request(Format("#15%01X", subCode).c_str());
    if (subCode == kPasswordSet || subCode == kPasswordLogin) {
        // Set and login always send 8 bytes as 16 hex characters. A 3-byte password is followed by
        // five 0x7F, and bytes past the eighth are dropped.
        for (size_t i = 0; i < 8; ++i)
            AppendByteHex(f, i < scrambled.size() ? static_cast<uint8_t>(scrambled[i]) : 0x7F);
    }
    return DoSimple(f);
}

LinkResult CUnitComm::MultiFrameRead(const std::string& request, char start, size_t needChars,
                                     ProgressSink* progress, std::string& data) {
    MultiFrameReply collected(needChars);
    std::string frame = request;
    // The first frame is the request itself. Each later frame is the continuation built from
    // `start`.
    const std::string next = ContinuationRequest(start);
    for (;;) {
        if (progress) {
            progress->SetPosition(static_cast<int>(collected.Data().size()));
            if (progress->PumpAndCancelled())
                return kCancelled;
        }
        LinkResult r = SendFrame(frame);
        if (r != kOk)
            return r;
        ReplyFrame reply;
        // Only the first reply's echo is checked; continuation replies get an empty echo.
        r = ReceiveReply(kBlockFrameCapacity, collected.NextKind(),
                         collected.Frames() == 0 ? ExpectedEcho(request) : std::string_view(),
                         reply);
        if (r != kOk)
            return r;
        if (reply.isError) {
            LastError = reply.errorCode;
            return kUnitError;
        }
        r = collected.Add(reply);
        if (r != kOk)
            return r;
        if (!reply.more)
            break;
        frame = next;
    }
    // A sequence that ends with fewer than `needChars` characters is rejected. `data` is assigned
    // only on success.
    if (collected.Data().size() < needChars)
        return kReplyMalformed;
    data = collected.Data();
    return kOk;
}

LinkResult CUnitComm::DoBlockRead(uint32_t first, uint32_t count, ProgressSink* progress,
                                  std::string& text) {
    const char start = BlockStart(CommSettings.Cmd2K);
    // First and last address go out as 8 hex digits each. First 0 with count 0x20000 gives
    // "0000000000001FFFF", and 2 × count data characters are expected back.
    std::string f = Format("%c%s#3A%08X%08X", start, kStation, first, first + count - 1);
    return MultiFrameRead(FinishFrame(f, false), start, size_t{2} * count, progress, text);
}

LinkResult CUnitComm::BlockWriteFrames(const uint8_t* data, uint32_t size, bool session,
                                       ProgressSink* progress) {
    const char start = BlockStart(CommSettings.Cmd2K);
    const uint16_t* chunks = ChunkSizesFor(CommSettings.Cmd2K);
    // The image goes out as hex, two characters per byte, with end address size - 1, so `size`
    // must be at least 1. The two chunk sizes for Cmd2K are doubled into characters.
    ChunkedRequest request(start, Format("#3B%08X%08X", 0u, size - 1), BytesToHex(data, size),
                           size_t{2} * chunks[0], size_t{2} * chunks[1]);
    BlockBytesTaken = 0;
    for (;;) {
        if (progress) {
            // The bar shows what the unit has acknowledged, not what is about
            // to go: a cancel seen after it moved leaves part on the unit.
            progress->SetPosition(static_cast<int>(BlockBytesTaken));
            if (progress->PumpAndCancelled())
                return kCancelled;
        }
        LinkResult r = SendFrame(request.Current());
        if (r != kOk)
            return r;
        ReplyFrame ack;
        r = ReceiveReply(kAckCapacity, ReplyKind::Acknowledgement, "3B", ack);
        if (r != kOk)
            return r;
        if (ack.isError) {
            LastError = ack.errorCode;
            if (session) {
                // The unit's code itself, except where it would
                // read as success (0x00) or as an early end (0xFF).
                if (ack.errorCode == 0x00 || ack.errorCode == 0xFF)
                    return kUnitError;
                // Other codes are returned as a signed byte: 0x65 gives 101 and 0x81 gives -127.
                // In a session, busy is not repeated.
                return static_cast<int8_t>(ack.errorCode);
            }
            if (ack.errorCode == kUnitBusy) {
                sleeper_.SleepMs(kBusyRetryMs);
                continue; // the same frame again; Cancel still works
            }
            return kUnitError;
        }
        // BlockBytesTaken is updated only after a good acknowledgement. When Acknowledged yields
        // no value, the loop sends the request's current frame.
        BlockBytesTaken = static_cast<uint32_t>(request.SentChars() / 2);
        if (const auto result = request.Acknowledged(ack.more)) {
            if (progress)
                progress->SetPosition(static_cast<int>(BlockBytesTaken));
            return *result;
        }
    }
}

// ---- one-shot commands ----

LinkResult CUnitComm::ReadContact(const ContactName& contact, uint16_t& value) {
    return OneShot([&] { return DoReadContact(contact, value); });
}

LinkResult CUnitComm::ReadDataWords(int first, int count, uint16_t* words) {
    // The limits follow the 5-digit decimal addresses of the request. First 90054 with count 4
    // gives "#RDD9005490057".
    if (count < 1 || count > 29 || first < 0 || first + count - 1 > 99999) {
        LastError = 0;
        return kBadRequest;
    }
    return OneShot([&] {
        std::string f = Request(Format("#RDD%05d%05d", first, first + count - 1).c_str());
        ReplyFrame reply;
        const LinkResult r = Exchange(FinishFrame(f, false), kReplyCapacity, reply);
        if (r != kOk)
            return r;
        const size_t need = size_t{4} * static_cast<size_t>(count);
        // Each word needs 4 hex characters, read little-endian.
        if (reply.data.size() < need || !IsHexText(reply.data.substr(0, need)))
            return kReplyMalformed;
        for (int i = 0; i < count; ++i)
            words[i] = HexToWordLE(reply.data.data() + 4 * i);
        return kOk;
    });
}

LinkResult CUnitComm::WriteClock(const uint16_t (&words)[4]) {
    // The four words go to addresses 90054 to 90057, each as 4 little-endian hex characters. The
    // frame is built before the link is opened.
    std::string f = Request(Format("#WDD%05d%05d", 90054, 90057).c_str());
    for (uint16_t w : words)
        AppendWordHexLE(f, w);
    return OneShot([&] { return DoSimple(f); });
}

LinkResult CUnitComm::SetProgramMode() {
    return OneShot([&] { return DoSimple(Request("#RMP")); });
}

LinkResult CUnitComm::ClearUnit() {
    return OneShot([&] { return DoSimple(Request("#0F")); });
}

LinkResult CUnitComm::PasswordCommand(int subCode, const std::string& scrambled) {
    // The sub-code is checked before the link is opened. DoPasswordCommand checks it again for its
    // other callers.
    if (subCode < 0 || subCode > 0xF) {
        LastError = 0;
        return kBadRequest;
    }
    return OneShot([&] { return DoPasswordCommand(subCode, scrambled); });
}

LinkResult CUnitComm::ReadStatus(std::string& text) {
    return OneShot([&] { return DoReadStatus(text); });
}

int CUnitComm::WaitRelay(const char* address) {
    LoadCommSettings();
    const ContactName contact{"R", address};
    // Each poll opens and closes its own link. 25 polls with 24 sleeps of 200 ms wait about 4.8 s
    // plus the exchanges. A failed read gives 0, the same as a relay that never reads 1.
    for (int i = 0; i < kRelayPolls; ++i) {
        if (i > 0)
            sleeper_.SleepMs(kRelayPollMs);
        uint16_t value = 0;
        if (ReadContact(contact, value) != kOk)
            return 0;
        if (value == 1)
            return 1;
    }
    return 0;
}

int CUnitComm::WaitRelay999E() {
    return WaitRelay("999E");
}
int CUnitComm::WaitRelay999F() {
    return WaitRelay("999F");
}

LinkResult CUnitComm::LoginPasswordBytes(const std::optional<std::string>& password,
                                         std::string& scrambled) {
    // A given password replaces the stored one. Without one, the prompt is asked, and a missing or
    // refused prompt gives kCancelled.
    if (password) {
        SetLoginPassword(*password);
    } else if (!prompt_ || !prompt_->AskPassword(*this)) {
        return kCancelled;
    }
    // Up to 8 bytes before the NUL are copied and then scrambled in place.
    scrambled.assign(LoginPassword, strnlen(LoginPassword, 8));
    ScrambleBytes(reinterpret_cast<uint8_t*>(scrambled.data()),
                  static_cast<int16_t>(scrambled.size()));
    return kOk;
}

LinkResult CUnitComm::Login(const std::optional<std::string>& password) {
    LoadCommSettings();
    uint16_t probe[1];
    // The probe reads one byte of the block. Success or any transport failure is returned as it
    // is; only a unit error goes on.
    const LinkResult r = ReadBlock(1, probe);
    if (r != kUnitError)
        return r; // 0: no password needed; or the failure
    // Only the unit's password request (0x65) leads to the password step. Any other unit code
    // stays kUnitError.
    if (LastError != kUnitAsksPassword)
        return kUnitError;
    std::string scrambled;
    const LinkResult asked = LoginPasswordBytes(password, scrambled);
    if (asked != kOk)
        return asked;
    return PasswordCommand(kPasswordLogin, scrambled);
}

LinkResult CUnitComm::ReadBlock(uint32_t count, uint16_t* words) {
    if (count < 1 || count > kBlockImageSize) {
        LastError = 0;
        return kBadRequest;
    }
    LastError = 0;
    // The link is opened directly rather than through OneShot, so the progress dialog can cover
    // the read. Its range is 2 × count data characters.
    LinkResult r = OpenLink();
    if (r != kOk)
        return r;
    if (progress_)
        progress_->Begin(kMsgReadingSettings, static_cast<int>(2 * count));
    r = DoBlockRead(0, count, progress_, blockReadText_);
    // The link is closed before conversion, and `words` is written only on success.
    // `blockReadText_` keeps the characters of the last read.
    CloseLinkQuiet();
    if (r == kOk)
        BlockTextToWords(blockReadText_, count, words);
    if (progress_)
        progress_->End();
    return r;
}

LinkResult CUnitComm::ReadBlock(uint32_t count, std::vector<uint8_t>& bytes) {
    if (count < 1 || count > kBlockImageSize) {
        LastError = 0;
        return kBadRequest;
    }
    std::vector<uint16_t> words((count + 1) / 2);
    const LinkResult r = ReadBlock(count, words.data());
    if (r != kOk)
        return r;
    bytes.resize(count);
    for (uint32_t i = 0; i < count; ++i)
        bytes[i] = static_cast<uint8_t>(i % 2 ? words[i / 2] >> 8 : words[i / 2] & 0xFF);
    return kOk;
}

LinkResult CUnitComm::WriteBlock(const uint8_t* image) {
    LastError = 0;
    // BlockBytesTaken is reset before the link opens, so a failed open reports 0 bytes taken.
    BlockBytesTaken = 0;
    LinkResult r = OpenLink();
    if (r != kOk)
        return r;
    if (progress_)
        progress_->Begin(kMsgWritingSettings, static_cast<int>(kBlockImageSize));
    // The whole image is always written outside a session, so a busy unit is retried every 2000 ms
    // until it takes the frame or Cancel is pressed.
    r = BlockWriteFrames(image, kBlockImageSize, false, progress_);
    CloseLinkQuiet();
    if (progress_)
        progress_->End();
    return r;
}

} // namespace qv
