#include "document/RecoveryCopy.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <pthread.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "document/QuorvelDoc.h"
#include "platform/Fnv1a.h"
#include "platform/RegularFile.h"

namespace qv {

namespace {

// The copy goes back only to this machine's next start: numbers are kept in
// its own byte order. A check sum at the end tells a whole copy from one cut
// short or altered.
constexpr char kMagic[8] = {'Q', 'V', 'R', 'E', 'C', 'O', 'V', '1'};
constexpr uint32_t kStampKnown = 1;
constexpr uint32_t kStampMore = 2; // the stamp's later fields follow the path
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

std::string CopyPath(const std::string& folder) {
    return folder + "/" + kRecoveryFileName;
}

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

std::vector<uint8_t> CopyBytes(const CQuorvelDoc& doc) {
    Head head{};
    std::memcpy(head.magic, kMagic, sizeof kMagic);
    const std::string& path = doc.PathName();
    head.pathLength = static_cast<uint32_t>(path.size());
    const FileStamp& stamp = doc.PathStamp();
    head.flags = stamp.known ? kStampKnown | kStampMore : 0;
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

// Each missing folder on the way is made private to the user, as the state
// folder should be.
int MakeFolders(const std::string& folder) {
    for (size_t end = folder.find('/', 1);; end = folder.find('/', end + 1)) {
        const std::string part = folder.substr(0, end);
        if (!part.empty() && ::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return errno;
        if (end == std::string::npos)
            return 0;
    }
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

std::string PasswordDatabaseHome() {
    const long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found ||
        !found->pw_dir)
        return {};
    return found->pw_dir;
}

} // namespace

std::string RecoveryFolderFor(const char* stateHome, const char* home) {
    // Relative paths in the variable are to be ignored.
    if (stateHome && stateHome[0] == '/')
        return std::string(stateHome) + "/quorvelis";
    return std::string(home ? home : "") + "/.local/state/quorvelis";
}

std::string RecoveryFolder() {
    const char* home = std::getenv("HOME");
    const std::string fallback = home && *home ? std::string() : PasswordDatabaseHome();
    return RecoveryFolderFor(std::getenv("XDG_STATE_HOME"),
                             home && *home ? home : fallback.c_str());
}

int WriteRecoveryCopy(const CQuorvelDoc& doc, const std::string& folder,
                      const ReplaceOptions& options) {
    if (doc.IsUnmodified())
        return 0;
    const std::vector<uint8_t> bytes = CopyBytes(doc);
    const HeldSignals held;
    if (int err = MakeFolders(folder))
        return err;
    return ReplaceFileContents(CopyPath(folder), bytes.data(), bytes.size(), options).error;
}

void RecoveredSettings::OpenIn(CQuorvelDoc& doc) const {
    doc.TakeRecovered(*live, *saved, path, stamp);
}

RecoveryRead ReadRecoveryCopy(const std::string& folder, RecoveredSettings& out) {
    RegularFile file(CopyPath(folder));
    if (file.Status() == RegularFileStatus::CannotOpen)
        return file.Error() == ENOENT ? RecoveryRead::None : RecoveryRead::Damaged;
    if (file.Status() != RegularFileStatus::Ok || file.Size() < 0 ||
        static_cast<size_t>(file.Size()) < kSizeWithoutPath ||
        static_cast<size_t>(file.Size()) > kSizeWithoutPath + kMaxPathLength + sizeof(StampMore))
        return RecoveryRead::Damaged;
    std::vector<uint8_t> bytes(static_cast<size_t>(file.Size()));
    if (!file.ReadAll(bytes.data(), bytes.size()) || !ParseCopy(bytes, out))
        return RecoveryRead::Damaged;
    return RecoveryRead::Ok;
}

std::unique_ptr<RecoveredSettings> OfferRecoveryCopy(const std::string& folder,
                                                     RecoveryQuestions& ask) {
    auto kept = std::make_unique<RecoveredSettings>();
    const std::string path = CopyPath(folder);
    switch (ReadRecoveryCopy(folder, *kept)) {
    case RecoveryRead::None:
        return nullptr;
    case RecoveryRead::Damaged: {
        // Kept for whoever wants to look at it, never offered again.
        std::string keptAs = path + kDamagedRecoverySuffix;
        if (::rename(path.c_str(), keptAs.c_str()) != 0) {
            ::unlink(path.c_str());
            keptAs.clear();
        }
        ask.TellRecoveryDamaged(keptAs);
        return nullptr;
    }
    case RecoveryRead::Ok:
        break;
    }
    const bool open = ask.AskOpenRecovered(kept->path);
    ::unlink(path.c_str());
    return open ? std::move(kept) : nullptr;
}

} // namespace qv
