/*
 * Browses the unit's storage through UnitStorage, then downloads or deletes the rows the user
 * checked, walking into folders. Refresh fills entries_ and records listedFolder_; Open moves the
 * storage's current folder. Walk runs one item function per checked row; DownloadFolder and
 * DeleteFolder change into a folder, list it once, recurse, and return to the parent. A failed
 * return sets placeLost_, which stops all further work. Each item keeps one failure reason, notes
 * are kept once per id, and local names and folders are made so that no link leads a copy out of
 * the download folder.
 */
#include "online/FileBrowserModel.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>

#include "document/CodePageText.h"
#include "document/Refusal.h"
#include "document/ResText.h"
#include "document/StringTable.h"
#include "document/UnreplacedFileText.h"
#include "link/LinkServices.h"
#include "link/SerialStorage.h"
#include "platform/FileReplace.h"
#include "platform/LinkWalk.h"
#include "platform/ProfileStore.h"
#include "platform/Utf8.h"

namespace qv {

namespace {

// The profile place of the remembered download folder.
const char kConfigSection[] = "Settings\\Config";
const char kDownloadFolderValue[] = "DownloadFolder";

// Top folders are protected only at the root; IsProtected and Delete add that check.
bool IsTopFolderName(const std::string& name) {
    return name == "CF" || name == "SD" || name == "RAM";
}

bool IsHexDigit(wchar_t c) {
    return (c >= L'0' && c <= L'9') || (c >= L'A' && c <= L'F') || (c >= L'a' && c <= L'f');
}

bool HasPercentHex(const std::wstring& text) {
    // The escape must fit inside the text: for "a%41" the loop reaches i=1 and finds "%41", while
    // in "a%4" it stops before the '%'.
    for (size_t i = 0; i + 2 < text.size(); ++i)
        if (text[i] == L'%' && IsHexDigit(text[i + 1]) && IsHexDigit(text[i + 2]))
            return true;
    return false;
}

// One byte becomes three characters, upper-case hex: 0x2F gives "%2F".
void AppendEscaped(std::string& out, unsigned char byte) {
    static const char kHex[] = "0123456789ABCDEF";
    out += '%';
    out += kHex[byte >> 4];
    out += kHex[byte & 15];
}

// A name that decodes character by character into text that encodes back to
// the same bytes, and holds nothing that reads as an escape, is its text.
// Any other is written with its undecodable characters as "%XX" per byte
// and '%' as "%25": such a name always holds an escape, a plain one never,
// and the escapes give the bytes back, so two names never give one text.
std::string LocalNameOf(const std::string& name, uint32_t codePage) {
    std::wstring plain;
    std::string escaped;
    bool undecodable = false;
    for (size_t i = 0; i < name.size();) {
        const auto lead = static_cast<unsigned char>(name[i]);
        // A lead byte in the last position is taken alone.
        const size_t length = IsLeadByte(codePage, lead) && i + 1 < name.size() ? 2 : 1;
        const std::string unit = name.substr(i, length);
        i += length;
        const std::wstring text = MultiToWide(unit, codePage);
        const std::optional<std::string> back = WideToMulti(text, codePage);
        // A unit that decodes to anything but one wide character, or does not encode back to the
        // same bytes, is escaped byte by byte.
        if (text.size() != 1 || !back || *back != unit) {
            undecodable = true;
            for (unsigned char b : unit)
                AppendEscaped(escaped, b);
            continue;
        }
        plain += text;
        // '%' is escaped only in the escaped form; the plain form keeps it.
        if (text == L"%")
            AppendEscaped(escaped, '%');
        else
            escaped += WideToUtf8(text);
    }
    // For example, "50%" stays plain, while "a%41" holds an escape and becomes "a%2541".
    return undecodable || HasPercentHex(plain) ? escaped : WideToUtf8(plain);
}

// A local folder to write into, below the download's folder `within`: made
// when missing; an existing one must be a real folder, never a link to
// somewhere else. 0 or the system error, with what the walk met.
int PrepareLocalFolder(const std::string& path, const std::string& within, ReplaceFacts& facts) {
    // The facts of the walk are returned even when the walk fails, so LocalReason can explain the
    // error.
    const WriteTarget where = FindWriteTarget(path, within, false);
    facts = FactsOfWalk(where);
    if (where.error != 0)
        return where.error;
    struct stat st {};
    // Without following links, a link standing at the name is examined itself and is not a folder,
    // so it gives ENOTDIR.
    if (::fstatat(where.folder, where.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0)
        return S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
    // Any error other than a missing name is returned as it is.
    if (errno != ENOENT)
        return errno;
    // The folder is made relative to the handle the walk resolved; the process umask trims the
    // 0777 mode.
    return ::mkdirat(where.folder, where.name.c_str(), 0777) == 0 ? 0 : errno;
}

} // namespace

FileBrowserModel::FileBrowserModel(UnitStorage& storage, Sleeper& sleeper)
    : storage_(storage), sleeper_(sleeper) {}

// Out of range gives empty text; folders get the "[D]" prefix.
std::wstring FileBrowserModel::ItemText(size_t row) const {
    if (row >= entries_.size())
        return {};
    const FtpEntry& e = entries_[row];
    const std::wstring name = MultiToWide(e.name, codePage);
    return e.isFolder ? L"[D]" + name : name;
}

bool FileBrowserModel::IsProtected(size_t row) const {
    if (row >= entries_.size())
        return false;
    const std::string& folder = storage_.Folder();
    return entries_[row].isFolder && IsTopFolderName(entries_[row].name) &&
           (folder == "/" || folder.empty());
}

// All refusal and failure state is cleared first, so the accessors report only this refresh.
bool FileBrowserModel::Refresh(bool keepOnFailure, ProgressSink* progress) {
    std::vector<FtpEntry> fresh;
    listingTooLong_ = false;
    refreshCancelled_ = false;
    slowRefusal_.clear();
    failure_.clear();
    bool listed = false;
    if (progress) {
        cancelled_ = false;
        progress->Begin(kStrReadingListing, 1);
        listed = storage_.List(fresh, ListingShown(*progress));
        progress->End();
        // A refresh counts as cancelled only when the listing failed and the cancel flag was set;
        // the flag is then reset for later walks.
        refreshCancelled_ = !listed && cancelled_;
        cancelled_ = false;
    } else {
        listed = storage_.List(fresh);
    }
    if (listed) {
        entries_ = std::move(fresh);
        listedFolder_ = storage_.Folder();
        return true;
    }
    listingTooLong_ = storage_.ListingTooLong();
    // A slow listing keeps its reason. Too long and cancelled have their own messages, so only the
    // other failures take the failure text.
    if (storage_.ListingTooSlow())
        slowRefusal_ = storage_.FailureReason();
    else if (!listingTooLong_ && !refreshCancelled_)
        failure_ = storage_.FailureText();
    // Never part of a listing shown as the folder, nor a list under the name
    // of another folder.
    if ((!keepOnFailure && !refreshCancelled_) || !KeepListedFolder()) {
        entries_.clear();
        listedFolder_.clear();
    }
    return false;
}

// Puts the storage back in the listed folder when it has moved; this needs a live session and a
// SetFolder that works.
bool FileBrowserModel::KeepListedFolder() {
    if (listedFolder_.empty())
        return false;
    if (storage_.Folder() == listedFolder_)
        return true;
    return storage_.Connected() && !storage_.SessionLost() && storage_.SetFolder(listedFolder_);
}

ListingWatch FileBrowserModel::ListingShown(ProgressSink& progress) {
    const std::wstring folder = MultiToWide(storage_.Folder(), codePage);
    // shownKb starts at the largest value, so the first call always updates; after that the detail
    // changes only when the whole-KB count does. For example, 2047 bytes shows 1 and 2048 shows 2.
    return [this, &progress, folder, shownKb = ~uint64_t{0}](uint64_t received) mutable {
        if (received / 1024 != shownKb) {
            shownKb = received / 1024;
            progress.SetDetail(FormatResText(kStrFileReceived, {folder, std::to_wstring(shownKb)}));
        }
        return Cancelled(progress);
    };
}

// A slow refusal wins over a too-long one; the limit is shown as kMaxListingBytes shifted right by
// 20.
std::wstring FileBrowserModel::RefreshRefusal() const {
    if (!slowRefusal_.empty())
        return slowRefusal_;
    if (!listingTooLong_)
        return {};
    return FormatResText(kStrListingTooLong, {std::to_wstring(kMaxListingBytes >> 20)});
}

// Only a Failed check gives a refusal; every other check gives an empty one.
Refusal FileBrowserModel::CheckRefusal(ConnectionCheck check) const {
    Refusal refusal;
    if (check == ConnectionCheck::Failed) {
        refusal.messageId = kStrFtpUnreachable;
        refusal.args = {storage_.FailureText()};
    }
    return refusal;
}

// Maps three unit codes to a message and the login field to focus; any other code gives an empty
// Refusal.
Refusal LoginRefusal(uint32_t unitCode) {
    switch (unitCode) {
    case kUnitCodeNoUser:
        return Refuse(kStrNoUser, kLoginFieldUser);
    case kUnitCodeUnknownUser:
        return Refuse(kStrUnknownUser, kLoginFieldUser);
    case kUnitCodeWrongPassword:
        return Refuse(kStrWrongPassword, kLoginFieldPassword);
    default:
        return {};
    }
}

// Rows out of range, files and unsafe names are refused without a call. failure_ is cleared first
// so no stale text is left.
bool FileBrowserModel::Open(size_t row) {
    failure_.clear();
    if (row >= entries_.size() || !entries_[row].isFolder || !IsSafeRemoteName(entries_[row].name))
        return false;
    if (storage_.SetFolder(JoinUnitPath(storage_.Folder(), entries_[row].name)))
        return true;
    failure_ = storage_.FailureText();
    return false;
}

// The name is checked both before and after conversion; empty means the name is refused.
std::string FileBrowserModel::LocalName(const std::string& name) const {
    if (!IsSafeRemoteName(name))
        return {};
    const std::string local = LocalNameOf(name, codePage);
    return IsSafeRemoteName(local) ? local : std::string();
}

// The flag is sticky: once set, later watches and loops see the cancel without pumping again,
// until Walk or Refresh resets it.
bool FileBrowserModel::Cancelled(ProgressSink& progress) {
    if (!cancelled_ && progress.PumpAndCancelled())
        cancelled_ = true;
    return cancelled_;
}

// Kept once per id; a later call with the same id keeps the first text.
void FileBrowserModel::Note(unsigned id, const std::wstring& text) {
    for (unsigned note : notes_)
        if (note == id)
            return;
    notes_.push_back(id);
    noteTexts_.push_back(text);
}

// Only an item's first reason is kept, and none is recorded once the user has cancelled.
void FileBrowserModel::FailedBecause(const std::wstring& reason) {
    if (itemFailed_ || cancelled_)
        return;
    itemFailed_ = true;
    itemReason_ = reason;
}

// The order matters: the unreplaced-file text first, then the link refusal, then the plain errno
// mapping.
std::wstring FileBrowserModel::LocalReason(int err, const ReplaceFacts& facts,
                                           const std::string& path) const {
    const std::wstring what = UnreplacedFileText(err, facts, path);
    if (!what.empty())
        return what;
    if (const std::wstring link = LinkRefusalText(err, facts); !link.empty())
        return link;
    switch (err) {
    case ENOSPC:
    case EDQUOT:
        return ResString(kStrDiskFull);
    case EACCES:
    case EPERM:
        // A refused link explains an access error before the protected-bits test.
        if (facts.refusedLink)
            return ResString(kStrPlantedLink);
        // The copy there is the user's to keep, or the folder is closed to us.
        return ResString(facts.protectedBits ? kStrLocalFileProtected : kStrNoWritePermission);
    case EROFS:
        return ResString(kStrReadOnlyDisk);
    case ENAMETOOLONG:
    case EILSEQ:
    case EINVAL:
        return ResString(kStrLocalNameRefused);
    case ELOOP:
        // A walk that went from link to link went round; else a link stood
        // where a folder should.
        return ResString(!facts.link.empty() ? kStrLinkGoesRound : kStrNotAFolderLocally);
    case EXDEV:
        return ResString(kStrLinkLeavesFolder);
    case ENOTDIR:
    case EEXIST:
        return ResString(kStrNotAFolderLocally);
    case EISDIR:
        return ResString(kStrFolderInTheWay);
    default:
        return FormatResText(kStrLocalWriteFailed, {Utf8ToWide(std::strerror(err))});
    }
}

// A too-long or too-slow listing becomes a note shown once, and the item fails with an empty
// reason; any other failure keeps the storage's reason.
bool FileBrowserModel::ListForWalk(std::vector<FtpEntry>& entries, ProgressSink& progress) {
    if (storage_.List(entries, ListingShown(progress)))
        return true;
    if (storage_.ListingTooLong()) {
        Note(kStrListingTooLong,
             FormatResText(kStrListingTooLong, {std::to_wstring(kMaxListingBytes >> 20)}));
        FailedBecause({});
    } else if (storage_.ListingTooSlow()) {
        Note(kMsgFtpListingTooSlow, storage_.FailureReason());
        FailedBecause({});
    } else {
        FailedBecause(storage_.FailureReason());
    }
    return false;
}

// After placeLost_ no SetFolder is tried again. A failed return marks the place lost, which ends
// the walk.
bool FileBrowserModel::Return(const std::string& folder) {
    if (placeLost_)
        return false;
    if (storage_.SetFolder(folder))
        return true;
    FailedBecause(storage_.FailureReason());
    placeLost_ = true;
    return false;
}

bool FileBrowserModel::DownloadFile(const std::string& name, const std::string& localPath,
                                    ProgressSink& progress) {
    const std::wstring shown = MultiToWide(JoinUnitPath(storage_.Folder(), name), codePage);
    uint64_t shownKb = 0;
    const auto show = [&](uint64_t received, int64_t total) {
        shownKb = received / 1024;
        if (total < 0) {
            progress.SetDetail(FormatResText(kStrFileReceived, {shown, std::to_wstring(shownKb)}));
            return;
        }
        // The size is rounded up: a total of 1025 bytes shows as 2 KB.
        const uint64_t totalKb = (static_cast<uint64_t>(total) + 1023) / 1024;
        progress.SetDetail(FormatResText(
            kStrFileReceivedOf, {shown, std::to_wstring(shownKb), std::to_wstring(totalKb)}));
    };
    // Shows 0 KB before the first byte arrives.
    show(0, -1);
    const auto watch = [&](uint64_t received, int64_t total) {
        if (received / 1024 != shownKb)
            show(received, total);
        return Cancelled(progress);
    };
    if (storage_.Download(name, localPath, watch))
        return true;
    // A local error is explained before the storage's own reason.
    const int err = storage_.LocalError();
    FailedBecause(err ? LocalReason(err, storage_.LocalFacts(), localPath)
                      : storage_.FailureReason());
    return false;
}

bool FileBrowserModel::DownloadFolder(const std::string& localParent, const std::string& name,
                                      int depth, ProgressSink& progress) {
    const std::string localName = LocalName(name);
    if (localName.empty()) {
        FailedBecause(ResString(kMsgFtpBadName));
        return false;
    }
    // Depth is 1 for a checked row, so this caps how far below the checked folder the walk goes.
    if (depth > kMaxWalkDepth) {
        NoteTooDeep();
        return false;
    }
    const std::string local = localParent + "/" + localName;
    ReplaceFacts facts;
    // The local folder is made before the unit folder is entered, so a local failure leaves the
    // remote place unchanged.
    if (const int err = PrepareLocalFolder(local, storage_.DownloadsFolder(), facts)) {
        FailedBecause(LocalReason(err, facts, local));
        return false;
    }
    const std::string parent = storage_.Folder();
    if (!storage_.SetFolder(JoinUnitPath(parent, name))) {
        FailedBecause(storage_.FailureReason());
        return false;
    }
    // Each folder is listed once: what the walk does below does not move it.
    std::vector<FtpEntry> entries;
    bool ok = ListForWalk(entries, progress);
    for (const FtpEntry& e : entries) {
        // After a failure, a lost session ends the loop; other failures let the remaining entries
        // go on.
        if (!ok && storage_.SessionLost())
            break;
        if (placeLost_ || Cancelled(progress))
            break;
        if (e.isFolder) {
            // "&& ok" comes last, so each child still runs after an earlier failure while the
            // result stays false.
            ok = DownloadFolder(local, e.name, depth + 1, progress) && ok;
            continue;
        }
        const std::string file = LocalName(e.name);
        if (file.empty())
            FailedBecause(ResString(kMsgFtpBadName));
        ok = !file.empty() && DownloadFile(e.name, local + "/" + file, progress) && ok;
    }
    // The return to the parent runs even after a break; if it fails, the result is false.
    return Return(parent) && ok;
}

void FileBrowserModel::NoteTooDeep() {
    Note(kStrTreeTooDeep, FormatResText(kStrTreeTooDeep, {std::to_wstring(kMaxWalkDepth)}));
    FailedBecause({});
}

// Unlike a download, deletion stops at the first failure, because a folder is removed only when it
// is empty.
bool FileBrowserModel::DeleteFolder(const std::string& name, int depth, ProgressSink& progress) {
    if (!IsSafeRemoteName(name))
        return false;
    if (depth > kMaxWalkDepth) {
        NoteTooDeep();
        return false;
    }
    const std::string parent = storage_.Folder();
    if (!storage_.SetFolder(JoinUnitPath(parent, name)))
        return false;
    std::vector<FtpEntry> entries;
    bool ok = ListForWalk(entries, progress);
    for (const FtpEntry& e : entries) {
        if (!ok || placeLost_)
            break;
        // An unsafe child name counts as a failure and is never sent.
        ok = IsSafeRemoteName(e.name) &&
             (e.isFolder ? DeleteFolder(e.name, depth + 1, progress) : storage_.DeleteFile(e.name));
    }
    // The folder itself goes only when all it held went, from its parent.
    if (!Return(parent))
        return false;
    // The folder is removed by name from its parent, after the return.
    return ok && storage_.RemoveFolder(name);
}

// An empty row list gives an Outcome with ran false and leaves all state untouched; otherwise the
// per-walk flags and notes are reset.
FileBrowserModel::Outcome FileBrowserModel::Walk(const std::vector<size_t>& rows,
                                                 unsigned messageId, ProgressSink& progress,
                                                 const std::function<bool(const FtpEntry&)>& item) {
    Outcome out;
    if (rows.empty())
        return out;
    out.ran = true;
    placeLost_ = false;
    cancelled_ = false;
    notes_.clear();
    noteTexts_.clear();
    // The rows as they were checked, whatever the walk does to the list.
    const std::vector<FtpEntry> entries = entries_;
    // Progress counts rows from 1 and moves on only after an item that does not end the walk.
    progress.Begin(messageId, static_cast<int>(rows.size()));
    int position = 1;
    progress.SetPosition(position);
    for (size_t row : rows) {
        if (Cancelled(progress)) {
            out.cancelled = true;
            break;
        }
        // A row beyond the copied list is skipped and does not move the progress.
        if (row >= entries.size())
            continue;
        itemFailed_ = false;
        itemReason_.clear();
        const bool ok = item(entries[row]);
        // The session state is read after each item, because the item may have lost the session.
        const bool lost = storage_.SessionLost();
        // An item a cancel cut short did not fail: the user stopped it.
        if (cancelled_ && !lost) {
            out.cancelled = true;
            break;
        }
        // The name and its reason are pushed together, so each reasons[i] belongs to failed[i].
        if (!ok) {
            out.failed.push_back(entries[row].name);
            out.reasons.push_back(itemReason_);
        }
        if (lost) {
            out.sessionLost = true;
            break;
        }
        // Once the place is lost, the current folder is unknown, so no further row is tried.
        if (placeLost_)
            break;
        progress.SetPosition(++position);
    }
    out.notes = notes_;
    out.noteTexts = noteTexts_;
    progress.End();
    return out;
}

FileBrowserModel::Outcome FileBrowserModel::Download(const std::vector<size_t>& rows,
                                                     const std::string& localFolder,
                                                     ProgressSink& progress) {
    // The unit's names stand for files in this folder: whatever links stand
    // or appear in it, none leads a copy out of it.
    storage_.KeepDownloadsIn(localFolder);
    // Forget clears the limit on leaving the scope, after Walk returns, on every path.
    struct Forget {
        UnitStorage& storage;
        ~Forget() { storage.KeepDownloadsIn({}); }
    } forget{storage_};
    return Walk(rows, kStrDownloading, progress, [&](const FtpEntry& e) {
        // Pauses 100 ms before each checked item.
        sleeper_.SleepMs(100);
        if (e.isFolder)
            return DownloadFolder(localFolder, e.name, 1, progress);
        const std::string local = LocalName(e.name);
        if (local.empty()) {
            FailedBecause(ResString(kMsgFtpBadName));
            return false;
        }
        return DownloadFile(e.name, localFolder + "/" + local, progress);
    });
}

FileBrowserModel::Outcome FileBrowserModel::Delete(const std::vector<size_t>& rows,
                                                   ProgressSink& progress) {
    // The current folder is taken once, at the start, for the top-folder test.
    const std::string folder = storage_.Folder();
    return Walk(rows, kStrDeleting, progress, [&](const FtpEntry& e) {
        // The top folders are kept whatever the check marks say.
        if (e.isFolder && IsTopFolderName(e.name) && (folder == "/" || folder.empty()))
            return false;
        // A name the server should never give is never sent back to it.
        return IsSafeRemoteName(e.name) &&
               (e.isFolder ? DeleteFolder(e.name, 1, progress) : storage_.DeleteFile(e.name));
    });
}

// One line per failed name plus the suffix, wrapped with the reason when there is one; the notes
// follow, each after a blank line.
std::wstring FileBrowserModel::FailureText(const Outcome& outcome, unsigned suffixId) const {
    std::wstring text;
    for (size_t i = 0; i < outcome.failed.size(); ++i) {
        if (!text.empty())
            text += L"\n";
        std::wstring line = MultiToWide(outcome.failed[i], codePage) + ResString(suffixId);
        if (i < outcome.reasons.size() && !outcome.reasons[i].empty())
            line = FormatResText(kStrFailedBecause, {line, outcome.reasons[i]});
        text += line;
    }
    for (const std::wstring& note : outcome.noteTexts)
        text += L"\n\n" + note;
    return text;
}

// The stored folder is used only when it is non-empty and still opens; otherwise home is used.
std::string DownloadStartFolder(const ProfileStore& profile, const std::string& home) {
    if (const auto stored = profile.ReadText(kConfigSection, kDownloadFolderValue)) {
        const std::string folder = WideToUtf8(*stored);
        if (!folder.empty() && OpenChosenFolder(folder).error == 0)
            return folder;
    }
    return home;
}

bool RememberDownloadFolder(ProfileStore& profile, const std::string& folder) {
    // A folder a download may not go to is not offered again.
    if (OpenChosenFolder(folder).error != 0)
        return false;
    profile.WriteText(kConfigSection, kDownloadFolderValue, Utf8ToWide(folder));
    return true;
}

} // namespace qv
