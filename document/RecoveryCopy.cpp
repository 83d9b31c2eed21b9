#include "document/RecoveryCopy.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <pthread.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "document/QuorvelDoc.h"
#include "platform/Fnv1a.h"
#include "platform/PrivateFolder.h"
#include "platform/RegularFile.h"
#include "platform/SetAside.h"

namespace qv {

namespace {

// The copy goes back only to this machine's next start: numbers are kept in
// its own byte order. A check sum at the end tells a whole copy from one cut
// short or altered.
constexpr char kMagic[8] = {'Q', 'V', 'R', 'E', 'C', 'O', 'V', '1'};
constexpr uint32_t kStampKnown = 1;
constexpr uint32_t kStampMore = 2;    // the stamp's later fields follow the path
constexpr uint32_t kCutShortSave = 4; // kept by a save that wrote over its file in place
constexpr size_t kMaxPathLength = 4096;

struct Head {
    char magic[8];
    uint32_t pathLength;
    uint32_t flags;
    uint64_t device;
    uint64_t inode;
    int64_t size;
    int64_t modifiedSeconds;
    int64_t modifiedNanoseconds;
};
static_assert(sizeof(Head) == 56, "the head is packed without gaps");

// Copies kept before these fields existed still read.
struct StampMore {
    int64_t changedSeconds;
    int64_t changedNanoseconds;
    uint64_t contentHash;
    uint32_t hashed;
    uint32_t unused;
};
static_assert(sizeof(StampMore) == 32, "packed without gaps");

// Head, the live and the saved blocks, the path, the check sum.
constexpr size_t kSizeWithoutPath = sizeof(Head) + 2 * kBlocksSize + sizeof(uint64_t);

// The recipients are kept scrambled, as in a settings file.
void AppendBlocks(std::vector<uint8_t>& out, const ImageBlocks& blocks) {
    auto copy = std::make_unique<ImageBlocks>(blocks);
    ScrambleUserTable(copy->users);
    out.insert(out.end(), copy->raw(), copy->raw() + kBlocksSize);
}

void TakeBlocks(const uint8_t* from, ImageBlocks& to) {
    std::memcpy(to.raw(), from, kBlocksSize);
    UnscrambleUserTable(to.users);
}

// The document's settings under path, as a file stamped `stamp` holds them.
std::vector<uint8_t> CopyBytes(const CQuorvelDoc& doc, const std::string& path,
                               const FileStamp& stamp, uint32_t flags) {
    Head head{};
    std::memcpy(head.magic, kMagic, sizeof kMagic);
    head.pathLength = static_cast<uint32_t>(path.size());
    head.flags = (stamp.known ? kStampKnown | kStampMore : 0) | flags;
    head.device = stamp.device;
    head.inode = stamp.inode;
    head.size = stamp.size;
    head.modifiedSeconds = stamp.modifiedSeconds;
    head.modifiedNanoseconds = stamp.modifiedNanoseconds;

    std::vector<uint8_t> out;
    out.reserve(kSizeWithoutPath + path.size());
    const auto* h = reinterpret_cast<const uint8_t*>(&head);
    out.insert(out.end(), h, h + sizeof head);
    AppendBlocks(out, doc.Blocks());
    AppendBlocks(out, doc.SavedBlocks());
    out.insert(out.end(), path.begin(), path.end());
    if (stamp.known) {
        StampMore more{};
        more.changedSeconds = stamp.changedSeconds;
        more.changedNanoseconds = stamp.changedNanoseconds;
        more.contentHash = stamp.contentHash;
        more.hashed = stamp.hashed ? 1 : 0;
        const auto* m = reinterpret_cast<const uint8_t*>(&more);
        out.insert(out.end(), m, m + sizeof more);
    }
    const uint64_t sum = Fnv1a64(out.data(), out.size());
    const auto* s = reinterpret_cast<const uint8_t*>(&sum);
    out.insert(out.end(), s, s + sizeof sum);
    return out;
}

// The copy a session's end keeps: the document's settings under their file;
// recovered settings of a save cut short stay that.
std::vector<uint8_t> SessionCopyBytes(const CQuorvelDoc& doc) {
    return CopyBytes(doc, doc.PathName(), doc.PathStamp(),
                     doc.RecoveredFromCutShortSave() ? kCutShortSave : 0);
}

bool ParseCopy(const std::vector<uint8_t>& bytes, RecoveredSettings& out) {
    if (bytes.size() < kSizeWithoutPath)
        return false;
    Head head{};
    std::memcpy(&head, bytes.data(), sizeof head);
    const size_t more = (head.flags & kStampMore) ? sizeof(StampMore) : 0;
    if (std::memcmp(head.magic, kMagic, sizeof kMagic) != 0 || head.pathLength > kMaxPathLength ||
        bytes.size() != kSizeWithoutPath + head.pathLength + more)
        return false;
    uint64_t sum = 0;
    const size_t summed = bytes.size() - sizeof sum;
    std::memcpy(&sum, bytes.data() + summed, sizeof sum);
    if (sum != Fnv1a64(bytes.data(), summed))
        return false;
    const uint8_t* p = bytes.data() + sizeof head;
    TakeBlocks(p, *out.live);
    TakeBlocks(p + kBlocksSize, *out.saved);
    out.path.assign(reinterpret_cast<const char*>(p + 2 * kBlocksSize), head.pathLength);
    out.stamp = FileStamp();
    out.cutShortSave = (head.flags & kCutShortSave) != 0;
    if (head.flags & kStampKnown) {
        out.stamp.known = true;
        out.stamp.device = head.device;
        out.stamp.inode = head.inode;
        out.stamp.size = head.size;
        out.stamp.modifiedSeconds = head.modifiedSeconds;
        out.stamp.modifiedNanoseconds = head.modifiedNanoseconds;
        if (more) {
            StampMore m{};
            std::memcpy(&m, p + 2 * kBlocksSize + head.pathLength, sizeof m);
            out.stamp.changedSeconds = m.changedSeconds;
            out.stamp.changedNanoseconds = m.changedNanoseconds;
            out.stamp.hashed = m.hashed != 0;
            out.stamp.contentHash = m.hashed != 0 ? m.contentHash : 0;
        }
    }
    return true;
}

// The termination signals wait while the copy is written; they come once it
// is in place.
class HeldSignals {
public:
    HeldSignals() {
        sigset_t held;
        sigemptyset(&held);
        for (int signal : {SIGTERM, SIGHUP, SIGINT})
            sigaddset(&held, signal);
        pthread_sigmask(SIG_BLOCK, &held, &before_);
    }
    ~HeldSignals() { pthread_sigmask(SIG_SETMASK, &before_, nullptr); }
    HeldSignals(const HeldSignals&) = delete;
    HeldSignals& operator=(const HeldSignals&) = delete;

private:
    sigset_t before_;
};

// The part of a copy's name that no other copy of the process shares.
uint64_t UniqueNumber() {
    uint64_t unique = 0;
    if (::getrandom(&unique, sizeof unique, GRND_NONBLOCK) != sizeof unique)
        unique = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    return unique;
}

} // namespace

std::string OwnRecoveryCopyName() {
    static pid_t namedFor = 0;
    static std::string name;
    const pid_t pid = ::getpid();
    if (pid != namedFor) {
        name = RecoveryCopyName(static_cast<long>(pid), UniqueNumber());
        namedFor = pid;
    }
    return name;
}

namespace {

int WriteCopyBytes(const std::vector<uint8_t>& bytes, const std::string& folder,
                   const std::string& name, ReplaceOptions options) {
    options.temporaryName = RecoveryTemporaryName(name);
    options.within = folder; // no link there leads the copy out
    // Private from its first byte: a start offers only a private copy.
    const mode_t before = ::umask(077);
    const int error =
        ReplaceFileContents(folder + "/" + name, bytes.data(), bytes.size(), options).error;
    ::umask(before);
    return error;
}

} // namespace

int WriteRecoveryCopy(const CQuorvelDoc& doc, const std::string& folder,
                      const ReplaceOptions& options) {
    if (doc.IsUnmodified())
        return 0;
    const std::vector<uint8_t> bytes = SessionCopyBytes(doc);
    const HeldSignals held;
    if (int err = MakeRecoveryFolders(folder))
        return err;
    // Never in a folder someone else owns or may write to.
    if (int err = OwnFolderRefusal(folder))
        return err;
    return WriteCopyBytes(bytes, folder, OwnRecoveryCopyName(), options);
}

KeptRecovery KeepRecoveryCopy(const CQuorvelDoc& doc, const RecoveryPlaces& places,
                              const ReplaceOptions& options) {
    if (doc.IsUnmodified())
        return {};
    const std::vector<uint8_t> bytes = SessionCopyBytes(doc);
    const HeldSignals held;
    // What went wrong in a place that could be used (a full disk) says more
    // than a place refused; the first refusal otherwise.
    int refused = 0;
    int failed = 0;
    for (const std::string& folder : RecoveryPlacesToWrite(places)) {
        if (const int error = ReadyRecoveryPlace(places, folder)) {
            refused = refused != 0 ? refused : error;
            continue;
        }
        if (const int error = WriteCopyBytes(bytes, folder, OwnRecoveryCopyName(), options)) {
            failed = error;
            continue;
        }
        const std::string kept = folder + "/" + OwnRecoveryCopyName();
        PointToCopy(places, kept);
        // The settings the document recovered are in the new copy now.
        const std::string& older = doc.RecoveredCopyPath();
        if (!older.empty() && older != kept)
            ::unlink(older.c_str());
        return {0, kept};
    }
    const int error = failed != 0 ? failed : refused != 0 ? refused : ENOENT;
    return {error, {}, NoteLostCopy(places, error)};
}

KeptRecovery KeepAtSessionEnd(const CQuorvelDoc& doc, RecoveryPlaces& places,
                              const ReplaceOptions& options) {
    if (doc.IsUnmodified()) {
        DropLostCopyNote(places);
        return {};
    }
    MarkSessionEnding(places, OwnRecoveryCopyName(), doc.PathName());
    const KeptRecovery kept = KeepRecoveryCopy(doc, places, options);
    if (kept.error == 0)
        DropLostCopyNote(places);
    return kept;
}

KeptRecovery KeepCutShortSave(const CQuorvelDoc& doc, const std::string& path,
                              const RecoveryPlaces& places) {
    // The file is being rewritten: no stamp of it holds.
    const std::vector<uint8_t> bytes = CopyBytes(doc, path, FileStamp(), kCutShortSave);
    // A name of its own: the copy of the settings the document holds, and
    // the one the session's end writes, stay what they are.
    const std::string name = RecoveryCopyName(static_cast<long>(::getpid()), UniqueNumber());
    const HeldSignals held;
    int err = MakeRecoveryFolders(places.folder);
    if (err == 0)
        err = OwnFolderRefusal(places.folder);
    if (err == 0)
        err = WriteCopyBytes(bytes, places.folder, name, {});
    std::string kept = places.folder + "/" + name;
    if (err != 0) {
        err = MakePrivateFolder(places.spare);
        if (err == 0)
            err = WriteCopyBytes(bytes, places.spare, name, {});
        kept = places.spare + "/" + name;
    }
    if (err != 0)
        return {err, {}};
    PointToCopy(places, kept);
    return {0, kept};
}

void RecoveredSettings::OpenIn(CQuorvelDoc& doc) {
    doc.TakeRecovered(*live, *saved, path, stamp, std::move(copy), cutShortSave);
}

std::vector<std::string> RecoveryCopiesIn(const std::string& folder) {
    std::vector<std::pair<timespec, std::string>> found;
    for (const std::string& name : FolderNames(folder)) {
        struct stat st {};
        if (IsRecoveryCopyName(name) && ::lstat((folder + "/" + name).c_str(), &st) == 0)
            found.emplace_back(st.st_mtim, name);
    }
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        if (a.first.tv_sec != b.first.tv_sec)
            return a.first.tv_sec < b.first.tv_sec;
        if (a.first.tv_nsec != b.first.tv_nsec)
            return a.first.tv_nsec < b.first.tv_nsec;
        return a.second < b.second;
    });
    std::vector<std::string> paths;
    for (const auto& f : found)
        paths.push_back(folder + "/" + f.second);
    return paths;
}

RecoveryRead ReadRecoveryCopy(const std::string& path, RecoveredSettings& out) {
    RegularFile file(path);
    if (file.Status() == RegularFileStatus::CannotOpen && file.Error() == EACCES)
        return RecoveryRead::NotOwn; // someone else's, kept from the user
    if (file.Status() == RegularFileStatus::CannotOpen)
        return file.Error() == ENOENT ? RecoveryRead::None : RecoveryRead::Damaged;
    // Only the user's own copy, one nobody else could have written; one
    // others may read (an older start's) is made private first.
    struct stat st {};
    if (file.Status() == RegularFileStatus::Ok) {
        if (::fstat(file.Fd(), &st) != 0 || st.st_uid != ::geteuid() || (st.st_mode & 022) != 0)
            return RecoveryRead::NotOwn;
        if ((st.st_mode & 077) != 0 && ::fchmod(file.Fd(), st.st_mode & 0700) != 0)
            return RecoveryRead::NotOwn;
    }
    if (file.Status() != RegularFileStatus::Ok || file.Size() < 0 ||
        static_cast<size_t>(file.Size()) < kSizeWithoutPath ||
        static_cast<size_t>(file.Size()) > kSizeWithoutPath + kMaxPathLength + sizeof(StampMore))
        return RecoveryRead::Damaged;
    std::vector<uint8_t> bytes(static_cast<size_t>(file.Size()));
    if (!file.ReadAll(bytes.data(), bytes.size()) || !ParseCopy(bytes, out))
        return RecoveryRead::Damaged;
    return RecoveryRead::Ok;
}

namespace {

std::unique_ptr<RecoveredSettings> OfferEachCopy(const RecoveryPlaces& places,
                                                 RecoveryQuestions& ask) {
    for (const std::string& folder : RecoveryPlacesToRead(places)) {
        RemoveLeftTemporaries(folder);
        for (const std::string& path : RecoveryCopiesIn(folder)) {
            auto kept = std::make_unique<RecoveredSettings>();
            switch (ReadRecoveryCopy(path, *kept)) {
            case RecoveryRead::None:   // taken meanwhile by another start
            case RecoveryRead::NotOwn: // not the user's: left where it is
                continue;
            case RecoveryRead::Damaged: {
                // Kept for whoever wants to look at it, never offered again.
                std::string keptAs = RenameAside(path, kDamagedRecoverySuffix);
                if (keptAs.empty())
                    ::unlink(path.c_str());
                ask.TellRecoveryDamaged(keptAs);
                continue;
            }
            case RecoveryRead::Ok:
                break;
            }
            // Another program runs with these settings.
            if (!kept->copy.Hold(path))
                continue;
            const bool open = kept->cutShortSave ? ask.AskOpenCutShortSave(kept->path)
                                                 : ask.AskOpenRecovered(kept->path);
            if (open)
                return kept; // the copy stays until they are saved or dropped
            kept->copy.Remove();
        }
    }
    return nullptr;
}

} // namespace

std::unique_ptr<RecoveredSettings> OfferRecoveryCopies(const RecoveryPlaces& places,
                                                       RecoveryQuestions& ask) {
    std::unique_ptr<RecoveredSettings> opened = OfferEachCopy(places, ask);
    RemoveSpentPointers(places);
    return opened;
}

} // namespace qv
