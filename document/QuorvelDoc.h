// The program's single document: the live settings image, the saved and undo
// snapshots, the item on show, the wizards' write request and the station
// selection shared by the device and data-set editors.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "document/HeldRecoveryCopy.h"
#include "document/SettingsImage.h"
#include "platform/Clock.h"
#include "platform/FileReplace.h"
#include "platform/FileStamp.h"
#include "platform/LoginFolders.h"

namespace qv {

// The unit's transfer image: the 131,072 bytes of the settings file.
using TransferImage = std::array<uint8_t, kImageSize>;

// Writes the time as 7 bytes: year - 2000, month, day, hour, minute,
// second, weekday (the layout of the header's save time and the write stamp).
void PutTimeBytes(uint8_t* out, const LocalTime& t);

class RecentFileSink {
public:
    virtual ~RecentFileSink() = default;
    virtual void AddRecentFile(const std::string& path) = 0;
};

enum SnapshotMode { kSnapshotUndo = 0, kSnapshotSaved = 1 };

// Results of LoadSettingsFile; SaveSettingsFile returns 0, -1 or a positive errno.
enum SettingsFileResult {
    kFileOk = 0,
    kFileCannotOpen = -1, // also: a write of the save failed
    kFileWrongLength = -2,
    kFileWrongProduct = -3,
};

// Why a save to path failed with the system error err, in the user's words,
// from what the failed write met there.
std::wstring SaveFailureReason(int err, const ReplaceFacts& facts, const std::string& path);

constexpr size_t kStationCount = 248; // entry 0 = all stations, 1..247 the bus stations
using StationList = std::array<uint32_t, kStationCount>;

class CQuorvelDoc {
public:
    // Builds the document with the factory defaults already in place.
    explicit CQuorvelDoc(uint32_t codePage, const Clock& clock = SystemClock(),
                         const UserNameSource& user = SystemUserName());
    ~CQuorvelDoc();
    CQuorvelDoc(const CQuorvelDoc&) = delete;
    CQuorvelDoc& operator=(const CQuorvelDoc&) = delete;

    uint32_t CodePage() const { return codePage_; }

    // The live blocks. Editors copy what they edit and write whole blocks back.
    const ImageBlocks& Blocks() const { return *live_; }
    ImageBlocks& Blocks() { return *live_; }

    // Factory settings; they also become the saved state.
    void SetDefaultSettings();

    void TakeSnapshot(int mode);
    void RestoreSnapshot();
    bool IsUnmodified() const;

    void SetUnitBlock(const UnitBlock& b) { live_->unit = b; }
    void SetTriggerTable(const TriggerTable& b) { live_->triggers = b; }
    void SetFileTable(const FileTable& b) { live_->files = b; }
    void SetDeviceTable(const DeviceTable& b) { live_->devices = b; }
    void SetMailSendTable(const MailSendTable& b) { live_->mailSends = b; }
    void SetDataSetTable(const DataSetTable& b) { live_->dataSets = b; }
    void SetIpBlock(const IpBlock& b) { live_->ip = b; }
    void SetUsers(const UserTable& b) { live_->users = b; }
    void SetGroups(const GroupTable& b) { live_->groups = b; }

    // Settings file.
    // Where the file's owner cannot be kept and it is written over in place,
    // the settings are kept as a recovery copy until it is on disk; a write
    // that failed midway keeps that copy, and the document holds it as it
    // holds recovered settings. A save that succeeds drops the recovered
    // settings' copy. options (its steps, its flush) are the tests' way in.
    int SaveSettingsFile(const std::string& path, ReplaceOptions options = {});
    // Where that copy may go besides the environment's folders: the
    // system's login folders unless its owner names others.
    void SetLoginFolders(LoginFolders folders) { loginFolders_ = std::move(folders); }
    int LoadSettingsFile(const std::string& path);
    // The system error behind the last failed save or load (0 when none is known).
    int LastFileErrno() const { return lastErrno_; }
    // What the last failed save met at the file's name.
    const ReplaceFacts& LastSaveFacts() const { return lastSaveFacts_; }

    // Transfer image for the unit.
    size_t DocToImage(TransferImage& image) const;
    // The same with `stamp` in place of the document's own write stamp.
    size_t DocToImage(TransferImage& image, const WriteStampBlock& stamp) const;
    size_t ImageToDoc(const TransferImage& image);
    // The stamp a write to the unit carries: the time now and the logged-on
    // user. The document takes it once the write succeeded.
    WriteStampBlock MakeWriteStamp() const;
    void StampWriteInfo() { live_->writeStamp = MakeWriteStamp(); }

    // Path of the settings file the document belongs to; empty while untitled.
    // A new path forgets the stamp of the old file.
    const std::string& PathName() const { return pathName_; }
    bool IsUntitled() const { return pathName_.empty(); }
    void SetPathName(const std::string& path, bool addToRecent);
    // The file as the document last read or wrote it, and whether someone
    // else has written or replaced it since.
    const FileStamp& PathStamp() const { return pathStamp_; }
    bool FileChangedOnDisk() const { return ChangedSince(pathStamp_, pathName_); }

    // The saved state, as the change test compares it.
    const ImageBlocks& SavedBlocks() const { return *saved_; }
    // Takes over settings kept from an earlier session exactly as they were:
    // the live and saved states, the file and its stamp (not added to the
    // recent files). They count as not saved, whatever their saved state
    // says, until they are saved or dropped, and their copy stays on disk
    // meanwhile; `cutShortSave`: they were being saved over their file in
    // place when the program was killed.
    void TakeRecovered(const ImageBlocks& live, const ImageBlocks& saved, const std::string& path,
                       const FileStamp& stamp, HeldRecoveryCopy copy = {},
                       bool cutShortSave = false);
    // The settings came from a recovery copy and are not saved yet.
    bool HoldsRecovered() const { return recovered_; }
    bool RecoveredFromCutShortSave() const { return recovered_ && cutShortSave_; }
    // The copy they came from (empty: none).
    const std::string& RecoveredCopyPath() const { return recoveredCopy_.Path(); }
    // The user dropped them: the copy goes, and they count as other settings.
    void DropRecovered();
    void SetRecentFileSink(RecentFileSink* sink) { recent_ = sink; }

    uint32_t currentItem = 1;
    uint32_t writeRequested = 0;
    StationList stationFlags{};

    size_t GetSelectedStations(StationList& list) const;
    static int FindDeviceRecord(const DeviceTable& table, int fileNo, int deviceNo, int mode);
    void SetStationFlagsFromDevice(const DeviceTable& table, int deviceNo, int fileNo);

private:
    struct UndoState;
    void TakeCutShortSave(const std::string& path, HeldRecoveryCopy copy);

    uint32_t codePage_;
    const Clock& clock_;
    const UserNameSource& user_;
    std::unique_ptr<ImageBlocks> live_;
    std::unique_ptr<ImageBlocks> saved_;
    std::unique_ptr<UndoState> undo_;
    std::string pathName_;
    FileStamp pathStamp_;
    RecentFileSink* recent_ = nullptr;
    int lastErrno_ = 0;
    ReplaceFacts lastSaveFacts_;
    LoginFolders loginFolders_ = SystemLoginFolders();
    bool recovered_ = false;
    bool cutShortSave_ = false;
    HeldRecoveryCopy recoveredCopy_;
};

// Copies every block but SpareBlock64 from one image to another.
void CopyBlocksButSpare64(const ImageBlocks& from, ImageBlocks& to);

} // namespace qv
