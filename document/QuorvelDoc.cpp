#include "document/QuorvelDoc.h"

#include <cstring>
#include <utility>

namespace qv {

void PutTimeBytes(uint8_t* out, const LocalTime& t) {
    const int fields[7] = {t.year - 2000, t.month, t.day, t.hour, t.minute, t.second, t.weekday};
    for (int i = 0; i < 7; ++i)
        out[i] = static_cast<uint8_t>(fields[i]);
}

// The undo snapshot keeps the whole live image and the saved state: the
// settings wizard resets both (spare blocks included), and a cancelled wizard
// must give back exactly what the user had.
struct CQuorvelDoc::UndoState {
    ImageBlocks live;
    ImageBlocks saved;
};

CQuorvelDoc::CQuorvelDoc(uint32_t codePage, const Clock& clock, const UserNameSource& user)
    : codePage_(codePage), clock_(clock), user_(user), live_(std::make_unique<ImageBlocks>()),
      saved_(std::make_unique<ImageBlocks>()), undo_(std::make_unique<UndoState>()) {
    SetDefaultSettings();
    undo_->live = *live_;
    undo_->saved = *saved_;
}

CQuorvelDoc::~CQuorvelDoc() = default;

void CopyBlocksButSpare64(const ImageBlocks& from, ImageBlocks& to) {
    for (int i = 0; i < kBlockCount; ++i) {
        if (i == kBlockSpare64)
            continue;
        const BlockInfo& b = kBlockLayout[i];
        std::memcpy(to.raw() + b.offset, from.raw() + b.offset, b.size);
    }
}

void CQuorvelDoc::TakeSnapshot(int mode) {
    if (mode == kSnapshotSaved) {
        CopyBlocksButSpare64(*live_, *saved_);
    } else if (mode == kSnapshotUndo) {
        undo_->live = *live_;
        undo_->saved = *saved_;
    }
}

void CQuorvelDoc::RestoreSnapshot() {
    *live_ = undo_->live;
    *saved_ = undo_->saved;
}

bool CQuorvelDoc::IsUnmodified() const {
    // Recovered settings are in no file yet, whatever their saved state.
    if (recovered_)
        return false;
    // The header is not compared: a save rewrites it without changing the settings.
    for (int i = kBlockUnit; i < kBlockCount; ++i) {
        if (i == kBlockSpare64)
            continue;
        const BlockInfo& b = kBlockLayout[i];
        if (std::memcmp(live_->raw() + b.offset, saved_->raw() + b.offset, b.size) != 0)
            return false;
    }
    return true;
}

void CQuorvelDoc::SetPathName(const std::string& path, bool addToRecent) {
    pathName_ = path;
    pathStamp_ = FileStamp();
    if (addToRecent && recent_ && !path.empty())
        recent_->AddRecentFile(path);
}

void CQuorvelDoc::TakeRecovered(const ImageBlocks& live, const ImageBlocks& saved,
                                const std::string& path, const FileStamp& stamp,
                                HeldRecoveryCopy copy, bool cutShortSave) {
    *live_ = live;
    *saved_ = saved;
    SetPathName(path, false);
    pathStamp_ = stamp;
    recoveredCopy_ = std::move(copy);
    recovered_ = true;
    cutShortSave_ = cutShortSave;
}

void CQuorvelDoc::DropRecovered() {
    recoveredCopy_.Remove();
    recovered_ = false;
    cutShortSave_ = false;
}

} // namespace qv
