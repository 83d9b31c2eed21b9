/*
 * Serves the UnitStorage interface by passing each call to one FtpClient, which keeps the current
 * folder. The login details are kept here so EnsureConnected can log in again and return to the
 * folder it was in. Unit paths are joined and split as plain '/' strings.
 */
#include "link/FtpStorage.h"

#include "platform/Utf8.h"

namespace qv {

namespace {
// Returned by reference from Folder while not connected, so it must outlive every call.
const std::string kNoFolder;
} // namespace

// ("/", "log") gives "/log", ("", "log") also "/log", ("/a", "log") gives "/a/log"; the name
// itself is not checked.
std::string JoinUnitPath(const std::string& folder, const std::string& name) {
    if (folder.empty() || folder == "/")
        return "/" + name;
    return folder + "/" + name;
}

std::string ParentUnitPath(const std::string& folder) {
    // "/a/b" gives "/a"; "/a" (slash at 0) and a path with no slash both give "/".
    const size_t slash = folder.rfind('/');
    if (slash == std::string::npos || slash == 0)
        return "/";
    return folder.substr(0, slash);
}

bool FtpStorage::Connect(const std::string& host, int port, const std::string& user,
                         const std::string& password) {
    // Kept even when the login fails, so a later EnsureConnected retries with the same details.
    host_ = host;
    port_ = port;
    user_ = user;
    password_ = password;
    return client_.Connect(host, port, user, password);
}

void FtpStorage::Disconnect() {
    client_.Disconnect();
}

ConnectionCheck FtpStorage::EnsureConnected() {
    // Read before any new login, since Connect reads the start folder and would replace it; with
    // no connection the root is the target.
    const std::string folder = client_.IsConnected() ? client_.CurrentFolder() : "/";
    // Entering the current folder again is the probe; when it fails, a new login follows and the
    // same folder is tried, giving FolderGone when the login works but the folder cannot be
    // entered.
    if (client_.IsConnected() && client_.ChangeFolder(folder))
        return ConnectionCheck::Connected;
    if (!client_.Connect(host_, port_, user_, password_))
        return ConnectionCheck::Failed;
    return client_.ChangeFolder(folder) ? ConnectionCheck::Connected : ConnectionCheck::FolderGone;
}

void FtpStorage::MakeCurrentFile() {
    client_.SendCommandNoReply("CWD /make_current_file");
}

const std::string& FtpStorage::Folder() const {
    return client_.IsConnected() ? client_.CurrentFolder() : kNoFolder;
}

bool FtpStorage::SetFolder(const std::string& path) {
    return client_.ChangeFolder(path);
}

bool FtpStorage::EnterParentFolder() {
    // While not connected Folder() is empty, so this asks for "/".
    return SetFolder(ParentUnitPath(Folder()));
}

std::wstring FtpStorage::FailureText() const {
    return Utf8ToWide(client_.LastError());
}

bool FtpStorage::List(std::vector<FtpEntry>& entries, const ListingWatch& watch) {
    return client_.List(entries, watch);
}

bool FtpStorage::Download(const std::string& name, const std::string& localPath,
                          const DownloadWatch& watch) {
    // The downloads folder is passed as `within`, so no link below it leads the copy out of it.
    return client_.Download(name, localPath, watch, DownloadsFolder());
}

bool FtpStorage::DeleteFile(const std::string& name) {
    return client_.DeleteFile(name);
}

bool FtpStorage::RemoveFolder(const std::string& name) {
    return client_.RemoveFolder(name);
}

} // namespace qv
