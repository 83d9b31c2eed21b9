// What the unit file browser does with the unit's storage, whichever road
// carries it: the list of the current folder, the protected top folders, and
// the download and delete of the checked entries with whole folder trees.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "document/Refusal.h"
#include "link/UnitStorage.h"
#include "platform/FileReplace.h"

namespace qv {

class ProfileStore;
class ProgressSink;
class Sleeper;

// Strings of the browser.
constexpr unsigned kStrDownloading = 9090;
constexpr unsigned kStrDownloadFailed = 9092;
constexpr unsigned kStrDeleting = 9093;
constexpr unsigned kStrDeleteFailed = 9094;
constexpr unsigned kStrListingTooLong = 46830;
constexpr unsigned kStrTreeTooDeep = 46831;
constexpr unsigned kStrFileReceived = 46832;
constexpr unsigned kStrFileReceivedOf = 46833;
constexpr unsigned kStrReadingListing = 47400;
// Why a download failed, on this PC's side.
constexpr unsigned kStrDiskFull = 47402;
constexpr unsigned kStrLocalFileProtected = 47403;
constexpr unsigned kStrNoWritePermission = 47404;
constexpr unsigned kStrReadOnlyDisk = 47405;
constexpr unsigned kStrLocalNameRefused = 47406;
constexpr unsigned kStrNotAFolderLocally = 47407;
constexpr unsigned kStrFolderInTheWay = 47408;
constexpr unsigned kStrLocalWriteFailed = 47409;
constexpr unsigned kStrPlantedLink = 47411;
constexpr unsigned kStrLinkLeavesFolder = 47412;
constexpr unsigned kStrLinkGoesRound = 47413;
// A failed item's line and its reason.
constexpr unsigned kStrFailedBecause = 47410;
// No connection to the unit; the server's or the library's words follow.
constexpr unsigned kStrFtpUnreachable = 46813;
// The unit refused the login of its file commands.
constexpr unsigned kStrUnknownUser = 63108;
constexpr unsigned kStrWrongPassword = 63109;
constexpr unsigned kStrNoUser = 63111;

// The login field a refusal puts the focus on.
constexpr int kLoginFieldUser = 1;
constexpr int kLoginFieldPassword = 2;

// What the user is told when the unit refuses the login of its file
// commands with this code; nothing for a code that tells no more.
Refusal LoginRefusal(uint32_t unitCode);

// No unit's storage holds folders this deep: a walk goes no further (a
// server that lists a folder inside itself would otherwise never end).
constexpr int kMaxWalkDepth = 32;

class FileBrowserModel {
public:
    FileBrowserModel(UnitStorage& storage, Sleeper& sleeper);

    // The code page of the unit's names (the serial road may switch it).
    uint32_t codePage = 932;

    const std::vector<FtpEntry>& Entries() const { return entries_; }
    // "[D]" and the name for a folder, the bare name for a file.
    std::wstring ItemText(size_t row) const;
    // The unit's top folders CF, SD and RAM are never checked in the root,
    // nor where the current folder is not known.
    bool IsProtected(size_t row) const;

    // Reads the current folder again; on failure the list is emptied unless
    // keepOnFailure. With `progress` the wait box shows what has arrived and
    // its Cancel ends the listing. A list is kept (after a cancel always)
    // only as the list of the folder the storage is in: the storage goes back
    // to the folder the list was read in, and where it cannot, the list is
    // emptied.
    bool Refresh(bool keepOnFailure, ProgressSink* progress = nullptr);
    // The last Refresh was cancelled by the user.
    bool RefreshCancelled() const { return refreshCancelled_; }
    // What the user is told after a failed Refresh: empty when the failure is
    // silent, the message when the listing was too long or too slow to be taken.
    std::wstring RefreshRefusal() const;
    // What the user is told after the check before a request: a connection
    // that could not be made again, in the storage's words; nothing else.
    Refusal CheckRefusal(ConnectionCheck check) const;
    // Why the last Open or Refresh failed, in full as the user is told it
    // (the storage's FailureText); empty when it did not fail, when it was
    // cancelled, when a refusal tells it, and where the road tells its
    // failures otherwise.
    const std::wstring& Failure() const { return failure_; }
    void Clear() {
        entries_.clear();
        listedFolder_.clear();
    }
    // Enters the folder of a row (files open nothing).
    bool Open(size_t row);

    struct Outcome {
        bool ran = false; // false: nothing was checked
        bool cancelled = false;
        bool sessionLost = false;        // the unit ended the file session
        std::vector<std::string> failed; // names (the unit's bytes)
        // Beside each failed name: why its first failure happened, in the
        // interface language; empty where a note tells it or nothing is known.
        std::vector<std::wstring> reasons;
        std::vector<unsigned> notes;         // why, where more than "failed" is known
        std::vector<std::wstring> noteTexts; // the notes' texts
    };
    // The checked rows into localFolder (a folder tree is mirrored below it),
    // with the wait dialog; a wait of 100 ms before each item, for the unit.
    // The wait dialog's second line names the file at work and how much of
    // it has arrived; a cancel is taken between the blocks of a file.
    Outcome Download(const std::vector<size_t>& rows, const std::string& localFolder,
                     ProgressSink& progress);
    Outcome Delete(const std::vector<size_t>& rows, ProgressSink& progress);
    // One line per failed name followed by the text of suffixId and its
    // reason, then the notes, each once.
    std::wstring FailureText(const Outcome& outcome, unsigned suffixId) const;

    // The local name of a unit name: its text in the code page, as UTF-8.
    // Where bytes have no character of their own (or would come back as
    // other bytes), they are written as "%XX" and every '%' as "%25", so two
    // unit names never meet in one local name. Empty when it cannot be one.
    std::string LocalName(const std::string& name) const;

private:
    // Runs item on each checked row with the wait dialog; stops at a cancel,
    // at the end of the unit's file session, or when the walk lost its place.
    Outcome Walk(const std::vector<size_t>& rows, unsigned messageId, ProgressSink& progress,
                 const std::function<bool(const FtpEntry&)>& item);
    bool DownloadFile(const std::string& name, const std::string& localPath,
                      ProgressSink& progress);
    bool DownloadFolder(const std::string& localParent, const std::string& name, int depth,
                        ProgressSink& progress);
    bool DeleteFolder(const std::string& name, int depth, ProgressSink& progress);
    // False, and every further step skipped, once the storage could not go
    // back to the folder a step left: it must not go on elsewhere.
    bool Return(const std::string& folder);
    // Pumps the wait dialog; once it said cancel, the walk stays cancelled.
    bool Cancelled(ProgressSink& progress);
    void Note(unsigned id, const std::wstring& text);
    void NoteTooDeep();
    // The first failure of the item at work gives its reason (empty: a note
    // tells it); a cancel is no failure.
    void FailedBecause(const std::wstring& reason);
    // The reason of a failure of the local file or folder at path.
    std::wstring LocalReason(int err, const ReplaceFacts& facts, const std::string& path) const;
    // A listing for a walk, noting one that was too long or too slow.
    bool ListForWalk(std::vector<FtpEntry>& entries, ProgressSink& progress);
    // Tells the wait dialog's second line what has arrived of the current
    // folder's listing; asks for a cancel.
    ListingWatch ListingShown(ProgressSink& progress);
    // Keeps the list only where it is the list of the storage's folder.
    bool KeepListedFolder();

    UnitStorage& storage_;
    Sleeper& sleeper_;
    std::vector<FtpEntry> entries_;
    std::string listedFolder_; // the folder entries_ was read in; empty: none
    bool placeLost_ = false;
    bool cancelled_ = false;
    bool refreshCancelled_ = false;
    bool listingTooLong_ = false;
    std::wstring slowRefusal_; // the last Refresh's listing was too slow: why
    std::wstring failure_;
    std::vector<unsigned> notes_;
    std::vector<std::wstring> noteTexts_;
    bool itemFailed_ = false;
    std::wstring itemReason_;
};

// The folder a download's chooser starts in: the last one a download went
// to while it still exists, else the home folder.
std::string DownloadStartFolder(const ProfileStore& profile, const std::string& home);
// Remembers the folder a download went to, unless the rule for links
// refuses it (a link another user put on its way): false then.
bool RememberDownloadFolder(ProfileStore& profile, const std::string& folder);

} // namespace qv
