// Saving and opening settings files. A save writes a temporary file beside the
// target and renames it over the target only when every byte is on disk; an
// open reads into a scratch image and takes it over only when every check passed.
#include <cerrno>
#include <cstring>
#include <string>
#include <unistd.h>
#include <utility>

#include "document/QuorvelDoc.h"
#include "document/RecoveryCopy.h"
#include "document/ResText.h"
#include "document/StringTable.h"
#include "document/UnreplacedFileText.h"
#include "platform/FileReplace.h"
#include "platform/Fnv1a.h"
#include "platform/RegularFile.h"
#include "platform/Utf8.h"

namespace qv {

namespace {

constexpr unsigned kStrPlantedLinkSaved = 47414;

void FillHeader(ImageHeader& h, const LocalTime& t) {
    h.SetAscii(hdr::kProduct, hdr::kProductWidth, hdr::kProductName);
    h.SetAscii(hdr::kVersion, hdr::kVersionWidth, hdr::kVersionText);
    h.SetU32(hdr::kImageSizeField, static_cast<uint32_t>(kImageSize));
    PutTimeBytes(h.data() + hdr::kSaveTime, t);
}

} // namespace

std::wstring SaveFailureReason(int err, const ReplaceFacts& facts, const std::string& path) {
    if (const std::wstring link = LinkRefusalText(err, facts); !link.empty())
        return link;
    if (err == EACCES && facts.refusedLink)
        return ResString(kStrPlantedLinkSaved);
    const std::wstring what = UnreplacedFileText(err, facts, path);
    if (!what.empty())
        return what;
    return Utf8ToWide(std::strerror(err ? err : EIO));
}

int CQuorvelDoc::SaveSettingsFile(const std::string& path, ReplaceOptions options) {
    lastErrno_ = 0;
    lastSaveFacts_ = ReplaceFacts();
    // The header and the scrambled recipients go into a scratch image; the
    // document takes the new header only once the file is safely in place.
    ImageHeader header = live_->header;
    FillHeader(header, clock_.Now());
    auto image = std::make_unique<TransferImage>();
    image->fill(0);
    DocToImage(*image);
    std::memcpy(image->data(), header.data(), header.kSize);

    // A kill while another's file is written over in place would tear it:
    // the settings wait as a recovery copy until the file is on disk.
    HeldRecoveryCopy kept;
    options.keepInPlaceCopy = [&] {
        const KeptRecovery copy = KeepCutShortSave(*this, path, RecoveryPlacesHere(loginFolders_));
        if (copy.error != 0)
            return copy.error;
        if (!kept.Hold(copy.path)) {
            ::unlink(copy.path.c_str());
            return EAGAIN;
        }
        return 0;
    };
    options.dropInPlaceCopy = [&] { kept.Remove(); };
    const ReplaceResult saved = ReplaceFileContents(path, image->data(), image->size(), options);
    if (saved.error != 0) {
        lastErrno_ = saved.error;
        lastSaveFacts_ = saved.facts;
        if (kept.Held())
            TakeCutShortSave(path, std::move(kept));
        return saved.created ? kFileCannotOpen : saved.error;
    }
    DropRecovered();
    live_->header = header;
    TakeSnapshot(kSnapshotSaved);
    SetPathName(path, true);
    // The file as written, not whatever the name holds by now.
    pathStamp_ = StampOf(saved.written);
    pathStamp_.hashed = true;
    pathStamp_.contentHash = Fnv1a64(image->data(), image->size());
    return kFileOk;
}

// The write over the file in place failed midway: the file may be torn, and
// the settings are now those of a save into it cut short, kept in their copy
// until they are saved or dropped, as after a kill.
void CQuorvelDoc::TakeCutShortSave(const std::string& path, HeldRecoveryCopy copy) {
    recoveredCopy_.Remove();
    SetPathName(path, false);
    recoveredCopy_ = std::move(copy);
    recovered_ = true;
    cutShortSave_ = true;
}

int CQuorvelDoc::LoadSettingsFile(const std::string& path) {
    lastErrno_ = 0;
    RegularFile file(path);
    if (file.Status() == RegularFileStatus::CannotOpen) {
        lastErrno_ = file.Error();
        return kFileCannotOpen;
    }
    // A FIFO or a device is no settings file, whatever it would deliver.
    if (file.Status() == RegularFileStatus::NotRegular ||
        file.Size() != static_cast<off_t>(kImageSize))
        return kFileWrongLength;
    // The bytes after the blocks are not needed; the length was checked
    // above. They are read only for the hash that tells a later change.
    std::unique_ptr<TransferImage> image(new TransferImage);
    if (!file.ReadAll(image->data(), kBlocksSize)) {
        lastErrno_ = errno;
        return kFileCannotOpen;
    }
    const bool hashed = file.ReadAll(image->data() + kBlocksSize, kImageSize - kBlocksSize);
    // The product name field must hold the name followed by a NUL; the rest of
    // the header (version, size) is not checked.
    const size_t nameLen = std::strlen(hdr::kProductName);
    if (std::memcmp(image->data(), hdr::kProductName, nameLen + 1) != 0)
        return kFileWrongProduct;

    ImageToDoc(*image);
    SetPathName(path, true);
    pathStamp_ = file.Stamp();
    pathStamp_.hashed = hashed;
    pathStamp_.contentHash = hashed ? Fnv1a64(image->data(), image->size()) : 0;
    TakeSnapshot(kSnapshotSaved);
    return kFileOk;
}

} // namespace qv
