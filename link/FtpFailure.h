// What a failed FTP request means, as the user is told it: from libcurl's
// result and the server's last reply code, by what the request asked, to
// the program's message in the interface language. The library's or the
// server's own text follows that message only as detail, never in its place.
#pragma once

namespace qv {

constexpr unsigned kMsgFtpNoConnection = 46820;
constexpr unsigned kMsgFtpTimedOut = 46821;
constexpr unsigned kMsgFtpLoginRefused = 46822;
constexpr unsigned kMsgFtpRefused = 46823;
constexpr unsigned kMsgFtpLocalWrite = 46824;
constexpr unsigned kMsgFtpCancelled = 46825;
constexpr unsigned kMsgFtpCannotStart = 46826;
constexpr unsigned kMsgFtpControlCharacter = 46827;
constexpr unsigned kMsgFtpBadName = 46828;
constexpr unsigned kMsgFtpFailed = 46829;
constexpr unsigned kMsgFtpListingTooSlow = 47401;
constexpr unsigned kMsgFtpFolderMissing = 47700;
constexpr unsigned kMsgFtpFileMissing = 47701;
constexpr unsigned kMsgFtpNoAnswer = 47702;
constexpr unsigned kMsgFtpServerClosed = 47703;
constexpr unsigned kMsgFtpServerBusy = 47704;
constexpr unsigned kMsgFtpStorageFull = 47705;
constexpr unsigned kMsgFtpNotAllowed = 47706;
constexpr unsigned kMsgFtpInUse = 47707;
constexpr unsigned kMsgFtpDeleteRefused = 47708;
constexpr unsigned kMsgFtpRemoveFolderRefused = 47709;
constexpr unsigned kMsgFtpDataConnection = 47710;
constexpr unsigned kMsgFtpNotSupported = 47711;
constexpr unsigned kMsgFtpNotUnderstood = 47712;
constexpr unsigned kMsgFtpTransferBroken = 47713;
constexpr unsigned kMsgFtpServerError = 47714;

// What the failed request asked of the server: one reply code means another
// thing for a folder than for a file (550 is "no such folder" to CWD, "no
// such file" to RETR, and may be a refusal to DELE or RMD).
enum class FtpRequest {
    Login,        // the connection and the login
    Folder,       // entering a folder (CWD)
    Listing,      // a folder's listing (LIST)
    File,         // a file's size or contents (SIZE, RETR)
    DeleteFile,   // DELE
    RemoveFolder, // RMD
    Command,      // any other command (PWD, the unit's own commands)
};

// The message for a request that failed with libcurl's result `curlCode`
// (a CURLcode, never CURLE_OK) after the server's last reply `reply` (0 when
// none came). Causes on this PC's side and the program's own (a cancel, a
// time-out, a local file) come first; then what the server's reply says;
// then what libcurl saw of the connection.
unsigned FtpFailureMessage(FtpRequest request, int curlCode, long reply);

} // namespace qv
