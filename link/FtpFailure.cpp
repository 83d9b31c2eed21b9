/*
 * Turns a failed request into the program's message in three stages: first the causes on this PC's
 * side or the program's own that libcurl's result alone shows (cancel, local write, start-up,
 * time-out, no connection, refused login); then the server's last reply code, read by what the
 * request asked; then what libcurl saw of the connection, ending in the general kMsgFtpFailed.
 */
#include "link/FtpFailure.h"

#include <curl/curl.h>

namespace qv {

namespace {

// What the server's reply says, where it says more than libcurl's result;
// 0 where it says nothing of its own.
unsigned MessageForReply(FtpRequest request, long reply) {
    // Most codes mean the same for every request, for example 450 is kMsgFtpInUse whatever was
    // asked; only 550 depends on the request.
    switch (reply) {
    case 421:
        return kMsgFtpServerBusy;
    case 425:
        return kMsgFtpDataConnection;
    case 426:
        return kMsgFtpTransferBroken;
    case 450:
        return kMsgFtpInUse;
    case 451:
        return kMsgFtpServerError;
    case 452:
    case 552:
        return kMsgFtpStorageFull;
    case 500:
    case 501:
    case 502:
    case 504:
        return kMsgFtpNotSupported;
    case 530:
        return kMsgFtpLoginRefused;
    case 532:
    case 553:
        return kMsgFtpNotAllowed;
    case 550:
        // "Not available": no such entry, or no access to it; which one, the
        // code does not tell.
        switch (request) {
        case FtpRequest::Folder:
        case FtpRequest::Listing:
            return kMsgFtpFolderMissing;
        case FtpRequest::File:
            return kMsgFtpFileMissing;
        case FtpRequest::DeleteFile:
            return kMsgFtpDeleteRefused;
        case FtpRequest::RemoveFolder:
            return kMsgFtpRemoveFolderRefused;
        default:
            return kMsgFtpRefused;
        }
    default:
        // Any other 4xx or 5xx reply is a plain refusal; a lower code, or 0 when no reply came,
        // returns 0 so the caller goes on to libcurl's result.
        return reply >= 400 && reply < 600 ? kMsgFtpRefused : 0;
    }
}

} // namespace

unsigned FtpFailureMessage(FtpRequest request, int curlCode, long reply) {
    const auto code = static_cast<CURLcode>(curlCode);
    switch (code) {
    case CURLE_ABORTED_BY_CALLBACK:
        return kMsgFtpCancelled;
    case CURLE_WRITE_ERROR:
        return kMsgFtpLocalWrite;
    case CURLE_FAILED_INIT:
    case CURLE_OUT_OF_MEMORY:
        return kMsgFtpCannotStart;
    // A Login that timed out with reply 0 means no answer at all; a time-out after any reply, or
    // on any other request, is kMsgFtpTimedOut.
    case CURLE_OPERATION_TIMEDOUT:
        // Not a word from the address at all: nothing there answers.
        return request == FtpRequest::Login && reply == 0 ? kMsgFtpNoAnswer : kMsgFtpTimedOut;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
        return kMsgFtpNoConnection;
    case CURLE_LOGIN_DENIED:
        return kMsgFtpLoginRefused;
    default:
        break;
    }
    // The reply comes before libcurl's view of the connection: CURLE_PARTIAL_FILE after a 426
    // reply gives kMsgFtpTransferBroken, not kMsgFtpServerClosed.
    if (const unsigned byReply = MessageForReply(request, reply))
        return byReply;
    switch (code) {
    case CURLE_GOT_NOTHING:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_PARTIAL_FILE:
        return kMsgFtpServerClosed;
    case CURLE_FTP_ACCEPT_FAILED:
    case CURLE_FTP_ACCEPT_TIMEOUT:
    case CURLE_FTP_WEIRD_PASV_REPLY:
    case CURLE_FTP_WEIRD_227_FORMAT:
    case CURLE_FTP_CANT_GET_HOST:
    case CURLE_FTP_PORT_FAILED:
        return kMsgFtpDataConnection;
    case CURLE_WEIRD_SERVER_REPLY:
        return kMsgFtpNotUnderstood;
    case CURLE_REMOTE_DISK_FULL:
        return kMsgFtpStorageFull;
    case CURLE_REMOTE_FILE_NOT_FOUND:
        // Every request but File, Login included, reads this result as a missing folder.
        return request == FtpRequest::File ? kMsgFtpFileMissing : kMsgFtpFolderMissing;
    case CURLE_REMOTE_ACCESS_DENIED:
    case CURLE_QUOTE_ERROR:
    case CURLE_FTP_COULDNT_RETR_FILE:
        return kMsgFtpRefused;
    default:
        return kMsgFtpFailed;
    }
}

} // namespace qv
