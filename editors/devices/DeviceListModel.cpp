/*
 * Builds the texts of the device list page and carries out its copy, cut, paste and delete on
 * device tables. Copy records only device numbers and their file, plus a snapshot of the whole
 * table for a cut. Paste and Delete each rebuild a scratch table and assign it to the caller's
 * table only at the end, so a refusal leaves it untouched. Sync must see the current table before
 * a pending cut is used, because the cut's numbers only mean something in the snapshot's table.
 * Both rebuilds leave the occupied records packed at the front, ordered by file and then number.
 */
#include "editors/devices/DeviceListModel.h"

#include <algorithm>

#include "document/CodePageText.h"
#include "document/CodeText.h"
#include "document/QuorvelDoc.h"
#include "document/StringTable.h"
#include "document/TriggerText.h"
#include "editors/devices/DeviceEditorModel.h"
#include "editors/devices/DeviceTableModel.h"

namespace qv {

namespace {

// String resource ids for the summary labels. kStrCountUnit follows the count when the file counts
// by number.
constexpr unsigned kStrFileName = 3053;
constexpr unsigned kStrTrigger = 3054;
constexpr unsigned kStrQuantity = 3055;
constexpr unsigned kStrCount = 3056;
constexpr unsigned kStrCountUnit = 3058;
constexpr unsigned kStrNoTrigger = 9045;
// CleanNumbers keeps device numbers within 1..kSlots, and the grid and the rebuild loops use only
// the first kSlots records.
constexpr int kSlots = static_cast<int>(dev::kUsedCount);

std::wstring Num(long long v) {
    return std::to_wstring(v);
}

// The numbers of 1..300 in increasing order, each once.
std::vector<int> CleanNumbers(std::vector<int> numbers) {
    // Example: {5, 0, 3, 5} becomes {3, 5}. The 0 is dropped as out of range, the sort puts 3
    // first, and unique removes the second 5. The sort must come first because unique only drops
    // adjacent repeats, and Delete's binary searches rely on the sorted order.
    numbers.erase(
        std::remove_if(numbers.begin(), numbers.end(), [](int n) { return n < 1 || n > kSlots; }),
        numbers.end());
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    return numbers;
}

// Maps a file from 1 and a number in 1..kSlots to one cell of a grid laid out file after file.
// File 2, number 1 gives kSlots, just after file 1's last cell. Both arguments must be in range,
// or the index falls outside the grid.
size_t Cell(int fileNo, int number) {
    return static_cast<size_t>((fileNo - 1) * kSlots + number - 1);
}

} // namespace

std::vector<int> DeviceRowIndexes(const DeviceTable& devices, int fileNo, int rows) {
    // A negative rows count gives an empty vector.
    std::vector<int> indexes(static_cast<size_t>(std::max(rows, 0)), -1);
    // The first record of a number wins, as the editors' search finds it.
    for (int i = kSlots - 1; i >= 0; --i) {
        // Walking backwards lets an earlier record overwrite a later one: if records 5 and 9 both
        // hold number 2 of the file, entry 1 ends up as 5.
        const DeviceRecord& r = devices[static_cast<size_t>(i)];
        const int n = r.U16(dev::kNumber);
        // Zero and numbers above rows are skipped, so records beyond the file's capacity never
        // show.
        if (r.U8(dev::kFile) == fileNo && n >= 1 && n <= rows)
            indexes[static_cast<size_t>(n - 1)] = i;
    }
    return indexes;
}

FileSummaryText FormatFileSummary(const FileTable& files, const TriggerTable& triggers, int fileNo,
                                  uint32_t codePage) {
    FileSummaryText s;
    // A file outside the table gives four empty texts.
    if (fileNo < 1 || fileNo > static_cast<int>(FileTable::kCount))
        return s;
    const FileRecord& f = files[static_cast<size_t>(fileNo - 1)];
    s.name = L" " + ResString(kStrFileName) + L":" +
             ReadTextField(f.data() + file::kName, kNameWidth, codePage) + L" ";
    const int trigger = f.U16(file::kTrigger);
    // A trigger of 0 shows the no-trigger text instead of a reference.
    s.trigger = L" " + ResString(kStrTrigger) + L":" +
                (trigger == 0 ? ResString(kStrNoTrigger)
                              : TriggerRefText(triggers, trigger, codePage, TriggerTable::kCount)) +
                L" ";
    s.quantity = L" " + ResString(kStrQuantity) + L":" + Num(f.U8(file::kNumber2)) + L" ";
    // With selector 0 the count is the stored 32-bit number followed by the unit text. Any other
    // selector shows the trigger named by the second trigger byte instead.
    if (f.U8(file::kSelector) == 0) {
        s.count =
            ResString(kStrCount) + L": " + Num(f.U32(file::kNumber)) + ResString(kStrCountUnit);
    } else {
        const int second = f.U8(file::kTrigger2);
        s.count = ResString(kStrCount) + L": " +
                  TriggerRefText(triggers, second, codePage, TriggerTable::kCount);
    }
    return s;
}

bool DeviceListModel::CanCopy(const std::vector<int>& numbers) {
    return !CleanNumbers(numbers).empty();
}

bool DeviceListModel::Copy(const DeviceTable& devices, int fileNo, const std::vector<int>& numbers,
                           bool cut) {
    if (!CanCopy(numbers))
        return false;
    // Any new copy, not only a cut, drops an earlier cut and its marks.
    CancelCut();
    // Only numbers are kept; Paste looks up their records in whatever table it is given then.
    copied_ = CleanNumbers(numbers);
    copyFile_ = fileNo;
    if (cut) {
        cut_ = copied_;
        cutFile_ = fileNo;
        // The snapshot lets Sync tell whether the table has changed since the cut.
        cutTable_ = std::make_unique<DeviceTable>(devices);
    }
    return true;
}

void DeviceListModel::Sync(const DeviceTable& devices) {
    // A difference anywhere in the table, not only in the cut's file, cancels the cut.
    if (cutTable_ && *cutTable_ != devices)
        CancelCut();
}

void DeviceListModel::CancelCut() {
    cut_.clear();
    cutFile_ = 0;
    cutTable_.reset();
}

bool DeviceListModel::IsCutMarked(int fileNo, int number) const {
    // Without a snapshot there is no cut, whatever cut_ holds.
    return cutTable_ && fileNo == cutFile_ &&
           std::find(cut_.begin(), cut_.end(), number) != cut_.end();
}

Refusal DeviceListModel::Paste(DeviceTable& devices, const FileTable& files, int fileNo,
                               const std::vector<int>& checked) {
    // None of the checks before Sync changes the table or the cut.
    if (copied_.empty())
        return Refuse(kMsgNothingCopied, 0);
    if (checked.empty())
        return Refuse(kMsgNoPasteRow, 0);
    if (checked.size() > 1)
        return Refuse(kMsgOnePasteRow, 0);
    // File and number bytes index the grid: a damaged table is never pasted into.
    if (Refusal broken = CheckDeviceTableRules(devices); broken.Refused())
        return broken;
    if (fileNo < 1 || fileNo > kDeviceFileCount)
        return Refuse(kMsgNoRoomForDevices, 0);
    // Drops a stale cut before its numbers are used to empty cells below.
    Sync(devices);
    const int capacity = MaxDeviceNumber(files, fileNo);
    // Only a file whose capacity equals the wide maximum takes devices of data types 7 and 8.
    const bool wide = capacity == kMaxDevicesPerWideFile;

    // Each (file, number) holds the index of its record in `devices`; -1 none.
    std::vector<int> grid(static_cast<size_t>(kDeviceFileCount * kSlots), -1);
    // Each occupied record claims its cell; free records leave theirs at -1.
    for (int i = 0; i < kSlots; ++i) {
        const DeviceRecord& r = devices[static_cast<size_t>(i)];
        if (!IsFreeDevice(r))
            grid[Cell(r.U8(dev::kFile), r.U16(dev::kNumber))] = i;
    }
    std::vector<int> stillCut = cut_;
    const int first = checked.front();
    for (size_t j = 0; j < copied_.size(); ++j) {
        // Copied numbers land on consecutive targets from the checked one. For example, {3, 5, 6}
        // pasted at 10 go to 10, 11 and 12, so gaps are not kept. With a capacity of 100, pasting
        // three at 99 is refused at target 101.
        const int target = first + static_cast<int>(j);
        if (target < 1 || target > capacity)
            return Refuse(kMsgNoRoomForDevices, 0);
        // Sources are read from the table as it was before this paste.
        const int source = CQuorvelDoc::FindDeviceRecord(devices, copyFile_, copied_[j], 0);
        // A copied number with no device gives a source of -1, which empties its target cell.
        if (source >= 0 && !wide) {
            const int type = devices[static_cast<size_t>(source)].U8(dev::kDataType);
            if (type == 7 || type == 8)
                return Refuse(kMsgWideDeviceIntoNarrowFile, 0);
        }
        // Writing the cell replaces whatever device held the target number.
        grid[Cell(fileNo, target)] = source;
        // A device pasted onto a cut number stays when the cut completes.
        if (CutPending() && fileNo == cutFile_)
            stillCut.erase(std::remove(stillCut.begin(), stillCut.end(), target), stillCut.end());
    }
    // Example: cut numbers 4 and 5 of file 2, pasted at 5 of file 2. Targets 5 and 6 leave
    // stillCut, so only cell 4 is emptied. Cell 5 now holds the device that was 4, and cell 6 the
    // one that was 5.
    if (CutPending())
        for (int n : stillCut)
            grid[Cell(cutFile_, n)] = -1;

    auto scratch = std::make_unique<DeviceTable>(devices); // records 300.. stay as they are
    int k = 0;
    // Walking the grid file by file and number by number packs the occupied records from index 0
    // in that order. Each record is rewritten with its cell's file and number.
    for (int f = 1; f <= kDeviceFileCount; ++f)
        for (int n = 1; n <= kSlots; ++n) {
            const int source = grid[Cell(f, n)];
            if (source < 0)
                continue;
            // After a copy one source can fill several cells, so occupied cells may exceed kSlots.
            // The refusal comes before the caller's table is assigned.
            if (k >= kSlots)
                return Refuse(kMsgNoRoomForDevices, 0);
            DeviceRecord r = devices[static_cast<size_t>(source)];
            r.SetU8(dev::kFile, static_cast<uint8_t>(f));
            r.SetU16(dev::kNumber, static_cast<uint16_t>(n));
            (*scratch)[static_cast<size_t>(k++)] = r;
        }
    // Slots after the last occupied one become empty records.
    for (; k < kSlots; ++k)
        (*scratch)[static_cast<size_t>(k)] = EmptyDeviceRecord();
    devices = *scratch;
    // copied_ stays, so the same devices can be pasted again.
    CancelCut(); // completed, or there was none
    return {};
}

DeviceDeletion DeviceListModel::Delete(DeviceTable& devices, int fileNo,
                                       const std::vector<int>& checked,
                                       EditorQuestions& questions) {
    DeviceDeletion out;
    // Sorted and without repeats, as the binary searches below need.
    const std::vector<int> gone = CleanNumbers(checked);
    if (gone.empty()) {
        out.refusal = Refuse(kMsgNothingToDelete, 0);
        return out;
    }
    if (Refusal broken = CheckDeviceTableRules(devices); broken.Refused()) {
        out.refusal = broken;
        return out;
    }
    // The question comes only after both checks pass. Cancel returns with neither a refusal nor
    // deleted set.
    const YesNoCancel answer = questions.AskYesNoCancel(kMsgDeleteRenumber);
    if (answer == YesNoCancel::Cancel)
        return out;
    const bool renumber = answer == YesNoCancel::Yes;
    auto scratch = std::make_unique<DeviceTable>(devices); // records 300.. stay as they are
    int k = 0;
    // Free records are skipped and the kept ones move down in record order, closing the gaps.
    for (int i = 0; i < kSlots; ++i) {
        DeviceRecord r = devices[static_cast<size_t>(i)];
        if (IsFreeDevice(r))
            continue;
        const int n = r.U16(dev::kNumber);
        // Records of other files are kept with their numbers.
        if (r.U8(dev::kFile) == fileNo) {
            // Example with gone = {2, 5} and renumbering: device 7 has two deleted numbers below
            // it and becomes 5, device 4 has one and becomes 3, and devices 2 and 5 are dropped.
            if (std::binary_search(gone.begin(), gone.end(), n))
                continue;
            // Up by the deleted rows above it, devices and empty rows alike.
            if (renumber)
                r.SetU16(dev::kNumber,
                         static_cast<uint16_t>(
                             n - (std::lower_bound(gone.begin(), gone.end(), n) - gone.begin())));
        }
        (*scratch)[static_cast<size_t>(k++)] = r;
    }
    for (; k < kSlots; ++k)
        (*scratch)[static_cast<size_t>(k)] = EmptyDeviceRecord();
    devices = *scratch;
    // The cut's numbers name other devices now.
    CancelCut();
    out.deleted = true;
    return out;
}

} // namespace qv
