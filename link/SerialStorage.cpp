/*
 * Carries the storage operations over the session's file commands. Each file command checks
 * MaySend, and List, Download, DeleteFile and RemoveFolder first re-enter folder_ with a
 * change-folder command. The command's result then goes through Done, which records it with the
 * session's error detail, closes the session link and marks the storage lost when needed. Listing
 * replies are cut at CRLF and parsed by SplitListingLine and ParseUnitListingLine. A listing whose
 * field equals kCodePage932Field switches codePage_ to 932, and Download then sends that field
 * back. folder_ changes only on a successful reply.
 */
#include "link/SerialStorage.h"

#include "link/UnitSession.h"
#include "platform/FileReplace.h"

namespace qv {

using namespace link_result;

namespace {

constexpr int kVersionWord = 90153;
const char kCodePage932Field[] = "01";
// Both the serial listing and the session cap listings at the same byte count; changing one
// without the other fails to compile.
static_assert(CUnitSession::kMaxListingBytes == kMaxListingBytes, "one limit on both roads");

} // namespace

std::vector<std::string> SplitListingLine(const std::string& text) {
    std::vector<std::string> fields;
    const size_t first = text.find(' ');
    if (first == std::string::npos)
        return fields;
    fields.push_back(text.substr(0, first));
    // tookInner keeps a run of blanks right after the first field from making empty fields, while
    // later double blanks do make them: "a  b  c" gives a, b, an empty field, c.
    bool tookInner = false;
    size_t from = first + 1;
    for (;;) {
        const size_t next = text.find(' ', from);
        if (next == std::string::npos) {
            fields.push_back(text.substr(from));
            return fields;
        }
        std::string field = text.substr(from, next - from);
        if (!field.empty()) {
            fields.push_back(field);
            tookInner = true;
        } else if (tookInner) {
            fields.push_back(field);
        }
        from = next + 1;
    }
}

bool ParseUnitListingLine(const std::string& line, FtpEntry& entry) {
    // A CR left inside a line is no part of a name the unit could be sent back.
    if (line.find_first_of("\r\n") != std::string::npos)
        return false;
    const std::vector<std::string> f = SplitListingLine(line);
    // With seven or more fields the name is everything from the seventh on, rejoined by single
    // blanks, so an empty field from a double blank comes back as a double blank; five or six
    // fields take the fifth as the name.
    if (f.size() >= 7) {
        entry.name = f[6];
        for (size_t i = 7; i < f.size(); ++i)
            entry.name += " " + f[i];
    } else if (f.size() >= 5) {
        entry.name = f[4];
    } else {
        return false;
    }
    // A line starting with 'd' is a folder; any other line is a file.
    entry.isFolder = !line.empty() && line[0] == 'd';
    return !entry.name.empty();
}

VersionCheck CheckFileServiceVersion(CUnitComm& link, LinkResult& result) {
    uint16_t word = 0;
    result = link.ReadDataWords(kVersionWord, 1, &word);
    if (result != kOk)
        return VersionCheck::ReadFailed;
    // The high byte is the major and the low byte the minor, both read signed: word 0x0228 gives 2
    // and 40 and passes, 0x0227 is TooOld, and 0x0300 passes on the major alone.
    const auto major = static_cast<int8_t>(word >> 8);
    const auto minor = static_cast<int8_t>(word & 0xFF);
    return (major > 2 || (major == 2 && minor >= 0x28)) ? VersionCheck::Ok : VersionCheck::TooOld;
}

SerialStorage::SerialStorage(CUnitSession& session)
    : session_(session), codePage_(session.CodePage) {}

uint32_t SerialStorage::UnitCode() const {
    return session_.LastError;
}

LinkResult SerialStorage::Done(LinkResult r) {
    result_ = r;
    // detail_ copies the session's LastError now, because later commands overwrite it;
    // FailureReason uses this copy.
    detail_ = session_.LastError;
    if (session_.SessionOpen)
        session_.CloseSession();
    // An open failure or the unit's no-file-session code stops all sending until Connect clears
    // lost_.
    if (r == kSerialOpen || (r == kUnitError && session_.LastError == kUnitCodeNoFileSession))
        lost_ = true;
    return r;
}

bool SerialStorage::MaySend() {
    if (!loggedIn_ || lost_) {
        // Setting result_ lets LastResult report the refusal, and FailureReason shows no text for
        // it.
        result_ = kNotLoggedIn;
        return false;
    }
    return true;
}

LinkResult SerialStorage::Connect(const std::string& user, const std::string& password) {
    Disconnect();
    // Disconnect's logout goes through Done and may mark the storage lost, so lost_ is cleared
    // after it for the new login to proceed.
    lost_ = false;
    const LinkResult login = Done(
        session_.FileLogin(CUnitSession::BytesToHex(user), CUnitSession::BytesToHex(password)));
    if (login != kOk)
        return login;
    // loggedIn_ must be set before SetFolder, whose MaySend check would refuse otherwise; if
    // entering "/" fails, result_ holds that step's result.
    loggedIn_ = true;
    folder_ = "/";
    if (!SetFolder("/")) {
        return result_;
    }
    return kOk;
}

void SerialStorage::Disconnect() {
    Done(session_.FileLogout());
    loggedIn_ = false;
    folder_.clear();
}

void SerialStorage::MakeCurrentFile() {
    if (MaySend())
        Done(session_.MakeCurrentFile());
}

LinkResult SerialStorage::FolderUp() {
    if (!MaySend())
        return result_;
    // folder_ follows only a successful reply, and ParentUnitPath computes the new value locally
    // instead of asking the unit.
    if (Done(session_.FolderUp()) == kOk)
        folder_ = ParentUnitPath(folder_);
    return result_;
}

bool SerialStorage::SetFolder(const std::string& path) {
    if (!MaySend())
        return false;
    if (Done(session_.ChangeFolder(CUnitSession::BytesToHex(path), kCodePage932Field)) != kOk)
        return false;
    folder_ = path;
    return true;
}

bool SerialStorage::List(std::vector<FtpEntry>& entries, const ListingWatch& watch) {
    entries.clear();
    listingTooLong_ = false;
    if (!MaySend())
        return false;
    // The unit lists its own current folder: set it to ours first.
    if (!EnterOwnFolder())
        return false;
    std::string listing, field;
    // The session gets a callback that is false when no watch was given, and otherwise returns the
    // caller's answer for the bytes received so far.
    const auto betweenFrames = [&](size_t received) { return watch && watch(received); };
    if (Done(session_.ListFolder(listing, field, betweenFrames)) != kOk) {
        // ReplyTooLong is copied so ListingTooLong can tell an over-long listing from other
        // failures.
        listingTooLong_ = session_.ReplyTooLong;
        return false;
    }
    if (field == kCodePage932Field)
        codePage_ = 932;
    size_t from = 0;
    while (from < listing.size()) {
        size_t end = listing.find("\r\n", from);
        if (end == std::string::npos)
            end = listing.size();
        FtpEntry entry;
        if (end > from && ParseUnitListingLine(listing.substr(from, end - from), entry) &&
            entry.name != "." && entry.name != "..")
            entries.push_back(entry);
        // Adding 2 steps over the CRLF; the last piece ends at size, so from passes size and the
        // loop stops. Empty pieces and the "." and ".." entries are dropped.
        from = end + 2;
    }
    return true;
}

bool SerialStorage::Download(const std::string& name, const std::string& localPath,
                             const DownloadWatch& watch) {
    localError_ = 0;
    if (!MaySend() || !IsSafeRemoteName(name))
        return false;
    // Both local fields are reset so that a failure on the unit side reports no stale local error.
    localFacts_ = ReplaceFacts();
    FileReplacement file(localPath, DownloadReplaceOptions(DownloadsFolder()));
    // A local file that cannot be written (one the user protected) is
    // found before the unit is asked for anything.
    if (const int err = file.Create()) {
        localError_ = err;
        localFacts_ = file.Facts();
        return false;
    }
    if (!EnterOwnFolder())
        return false;
    std::vector<uint8_t> data;
    // The code-page field goes back to the unit only once a listing has switched codePage_ to 932.
    const std::string field = codePage_ == 932 ? kCodePage932Field : "";
    // The unit tells no size; a cancel is taken between its frames.
    const auto betweenFrames = [&](size_t received) { return watch && watch(received, -1); };
    if (Done(session_.ReadUnitFile(field, CUnitSession::BytesToHex(name), data, betweenFrames)) !=
        kOk)
        return false;
    // The data is written and committed only after the whole file has arrived; on a write or
    // commit failure the file's error and facts are kept for LocalError and LocalFacts.
    if (file.Write(data.data(), data.size()) != 0 || file.Commit() != 0) {
        localError_ = file.Error();
        localFacts_ = file.Facts();
        return false;
    }
    return true;
}

std::wstring SerialStorage::FailureReason() const {
    // A cancel and a refusal before sending need no reason.
    if (result_ == kOk || result_ == kCancelled || result_ == kNotLoggedIn ||
        CommErrorStringId(result_) == 0)
        return {};
    return GetCommErrorText(result_, detail_);
}

bool SerialStorage::EnterOwnFolder() {
    // The unit may have moved its folder since (its "make current file" is
    // its own business): a read or delete is sent only where this storage is.
    return Done(session_.ChangeFolder(CUnitSession::BytesToHex(folder_), kCodePage932Field)) == kOk;
}

bool SerialStorage::DeleteFile(const std::string& name) {
    if (!MaySend() || !IsSafeRemoteName(name) || !EnterOwnFolder())
        return false;
    return Done(session_.DeleteUnitFile(CUnitSession::BytesToHex(name), kCodePage932Field)) == kOk;
}

bool SerialStorage::RemoveFolder(const std::string& name) {
    if (!MaySend() || !IsSafeRemoteName(name) || !EnterOwnFolder())
        return false;
    return Done(session_.DeleteUnitFolder(CUnitSession::BytesToHex(name), kCodePage932Field)) ==
           kOk;
}

} // namespace qv
