// An FTP client for the unit's storage, on libcurl. Names are the server's
// bytes (the unit's code page); the current folder is kept here and every
// command names its full path, so a raw command that moves the server's own
// folder cannot make a later delete act in another folder.
#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "link/FtpFailure.h"
#include "platform/FileReplace.h"

namespace qv {

struct CurlLibrary;
struct CurlLoad;

struct FtpEntry {
    std::string name;
    bool isFolder = false;
};

// The longest folder listing taken, on either road: a listing that never
// ends is cut here.
constexpr size_t kMaxListingBytes = size_t{16} << 20;

// Told the bytes of a file received so far and the size the server gave
// (-1 when it gave none) while the file arrives; true stops the transfer.
using DownloadWatch = std::function<bool(uint64_t received, int64_t total)>;
// Told the bytes of a listing received so far, while the listing comes and
// while it is waited for; true stops it.
using ListingWatch = std::function<bool(uint64_t received)>;

// How long a request may bring and take nothing before it ends, and the
// period in which a listing must bring at least kMinListingBytes.
constexpr long kFtpTimeoutSeconds = 30;
// A unit on a LAN lists a folder in well under a second: a listing that
// brings less than this in a whole period is not taken, however long it
// would keep trickling.
constexpr size_t kMinListingBytes = 1024;

// A name the server may give that is safe to use as one local file name and
// in one FTP command: not empty, not "." or "..", no '/', no control
// character (CR and LF included).
bool IsSafeRemoteName(const std::string& name);

// Reads one LIST line (Unix or DOS style) without or with its CR LF; false
// for a line that names no entry, and for one with a CR or LF inside.
bool ParseListLine(const std::string& line, FtpEntry& entry);

// How every download of the unit's files replaces its local copy, by either
// road: below the folder `within` (every name opened from it, no link
// leading out), unflushed (a copy a crash loses can be fetched again, and
// many small log files would each wait for the disk), and never written
// over in place: a kill would leave it torn, so another user's file whose
// owner cannot be kept stays as it is.
ReplaceOptions DownloadReplaceOptions(const std::string& within);

class FtpClient {
public:
    // On libcurl itself; a library that cannot serve makes every request fail
    // with kMsgFtpCannotStart and the loader's reason as its detail.
    FtpClient();
    explicit FtpClient(const CurlLoad& library);
    ~FtpClient();
    FtpClient(const FtpClient&) = delete;
    FtpClient& operator=(const FtpClient&) = delete;

    // Logs in and reads the start folder. False with LastError() set.
    bool Connect(const std::string& host, int port, const std::string& user,
                 const std::string& password);
    void Disconnect();
    bool IsConnected() const { return connected_; }

    // The folder the client works in, always absolute.
    const std::string& CurrentFolder() const { return folder_; }
    // A command that must succeed on a live connection (PWD).
    bool CheckAlive();
    // "..", a name in the current folder, or an absolute path; the folder
    // changes only when the server takes it.
    bool ChangeFolder(const std::string& name);
    // The current folder's entries in the server's order; "." and ".." left
    // out. A listing longer than kMaxListingBytes fails (ListingTooLong), and
    // so does one that brings less than listingMinBytes in a listingPeriod
    // (ListingTooSlow). `watch` is asked all the while, also while nothing
    // arrives.
    bool List(std::vector<FtpEntry>& entries, const ListingWatch& watch = {});
    // The last List failed for the length of the listing.
    bool ListingTooLong() const { return listingTooLong_; }
    // The last List failed for the pace of the listing.
    bool ListingTooSlow() const { return listingTooSlow_; }
    // Fetches a file of the current folder into localPath through an
    // unnamed temporary file beside it; an existing copy is replaced only
    // when the whole file has arrived, and a local file the user protected
    // never. Everything the server sends up to the transfer's end is taken (a
    // log file may have grown since its size was told); less than the size
    // told fails. `watch` is asked all the while, also while nothing arrives.
    // With `within`, no link below that folder leads the copy out of it.
    bool Download(const std::string& name, const std::string& localPath,
                  const DownloadWatch& watch = {}, const std::string& within = {});
    bool DeleteFile(const std::string& name);
    bool RemoveFolder(const std::string& name);
    // A command whose reply does not matter (the unit's "CWD /make_current_file").
    void SendCommandNoReply(const std::string& command);

    // The last failure (UTF-8): the message of LastErrorId(), then on a line
    // of its own the library's or the system's text in parentheses.
    // Folder, listing, download and delete requests start by clearing it:
    // 0 and empty while the last one of them succeeded.
    const std::string& LastError() const { return error_; }
    unsigned LastErrorId() const { return errorId_; }
    // The message of LastErrorId() alone, as the user is told it.
    const std::wstring& LastMessage() const { return message_; }
    // The system error of the local file when the last Download failed on
    // this PC's side; 0 otherwise.
    int LastLocalError() const { return localError_; }
    // What that failure met at the local name.
    const ReplaceFacts& LastLocalFacts() const { return localFacts_; }
    // Every request ends once neither connection has brought or taken
    // anything for this long, seconds; a slow transfer that keeps moving goes on.
    long timeoutSeconds = kFtpTimeoutSeconds;
    // The pace a listing must keep (tests shorten the period).
    size_t listingMinBytes = kMinListingBytes;
    std::chrono::milliseconds listingPeriod = std::chrono::seconds(kFtpTimeoutSeconds);

private:
    // A request; its data (a listing) into body, up to kMaxListingBytes, at
    // the pace a listing must keep; `watch` asked all the while.
    bool Perform(FtpRequest request, const std::string& path, bool listing,
                 const std::vector<std::string>& quotes, std::string* body,
                 const ListingWatch& watch = {});
    // Resets the handle (its connection stays) with what every request
    // takes; errorText (CURL_ERROR_SIZE) receives libcurl's message.
    void* Prepare(const std::string& path, char* errorText);
    std::string UrlOf(const std::string& absolutePath) const;
    std::string PathOf(const std::string& name) const;

    // Runs the prepared request to its end or its idle time-out; libcurl's
    // result code. `stop` is asked after every wait, a few times a second at
    // least; true ends the request (CURLE_ABORTED_BY_CALLBACK).
    int Run(const std::function<bool()>& stop = {});
    // A request starts with no failure recorded.
    void ClearFailure();
    // Records a failure: the program's message and the detail behind it.
    void Fail(unsigned messageId, const std::string& detail = {});
    // A failed request: the message for what it asked, libcurl's result and
    // the server's last reply; libcurl's text as detail.
    void FailWith(FtpRequest request, int curlCode, const char* errorText);
    // A failure of the local file, with its system error.
    void FailLocally(int err, const ReplaceFacts& facts);

    const CurlLibrary* lib_ = nullptr;
    std::string loadFailure_; // why lib_ is nullptr, in the loader's words
    void* curl_ = nullptr;
    void* multi_ = nullptr;
    std::string base_; // ftp://host:port
    std::string user_, password_;
    std::string folder_ = "/";
    std::string error_;
    std::wstring message_;
    unsigned errorId_ = 0;
    int localError_ = 0;
    ReplaceFacts localFacts_;
    bool connected_ = false;
    bool listingTooLong_ = false;
    bool listingTooSlow_ = false;
    bool idleTimedOut_ = false;
};

} // namespace qv
