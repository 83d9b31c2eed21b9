/*
 * Builds the text of the file list rows from the file table and resets log-file records to their
 * defaults. FormatFileSetRow and FormatHistoryRow read a record's name, trigger, quantity byte and
 * count, with CountText choosing between the write count and the second trigger by the selector
 * byte. ResetLogFile writes the values IsUntouchedLogFile looks for, so a freshly reset log file
 * shows as an empty row. TypicalFileRows sends two sample records through the same formatting to
 * give the columns their first widths.
 */
#include "editors/files/FileListModel.h"

#include <iterator>
#include <memory>

#include "document/CodePageText.h"
#include "document/StringTable.h"
#include "document/TriggerText.h"
#include "editors/files/FileEditorModel.h"
#include "editors/triggers/TriggerListModel.h"

namespace qv {

namespace {

// The count's word is also a suffix elsewhere; here it leads.
std::wstring Trimmed(std::wstring text) {
    // When the text holds only spaces, find_first_not_of gives npos and the erase removes
    // everything, leaving an empty string.
    text.erase(0, text.find_first_not_of(L' '));
    return text;
}

std::wstring CountText(const FileRecord& f, const TriggerTable& triggers, uint32_t codePage) {
    // Selector 0 means the file is changed after a count of writes, shown from kNumber; any other
    // selector value shows the second trigger from kTrigger2 instead.
    if (f.U8(file::kSelector) == 0)
        return Trimmed(ResString(kStrWritesCount)) + L": " + std::to_wstring(f.U32(file::kNumber));
    const int second = f.U8(file::kTrigger2);
    return ResString(kStrWritesOnTrigger) + L": " +
           TriggerRefText(triggers, second, codePage, TriggerTable::kCount);
}

} // namespace

// Compares against what ResetLogFile writes: first name byte 0, no trigger, no second trigger, 60
// in both kNumber and kNumber2. The selector and decimals bytes are not looked at.
bool IsUntouchedLogFile(const FileRecord& f) {
    return f.U8(file::kName) == 0 && f.U16(file::kTrigger) == 0 && f.U32(file::kNumber) == 60 &&
           f.U8(file::kNumber2) == 60 && f.U8(file::kTrigger2) == 0;
}

FileRowText FormatFileSetRow(const FileTable& files, const TriggerTable& triggers, int row,
                             uint32_t codePage) {
    FileRowText t;
    t.number = std::to_wstring(row + 1);
    const FileRecord& f = files[static_cast<size_t>(row)];
    // An untouched record keeps only its number, e.g. row 3 shows "4" and four empty cells.
    if (IsUntouchedLogFile(f))
        return t;
    t.name = ReadTextField(f.data() + file::kName, kFileNameChars, codePage);
    const int trigger = f.U16(file::kTrigger);
    t.trigger = trigger == 0 ? ResString(kStrNoTrigger)
                             : TriggerRefText(triggers, trigger, codePage, TriggerTable::kCount);
    t.quantity = std::to_wstring(f.U8(file::kNumber2));
    t.count = CountText(f, triggers, codePage);
    return t;
}

FileRowText FormatHistoryRow(const FileTable& files, const TriggerTable& triggers, int recordIndex,
                             uint32_t codePage) {
    FileRowText t;
    t.number = L"1";
    const FileRecord& f = files[static_cast<size_t>(recordIndex)];
    t.name = ReadTextField(f.data() + file::kName, kFileNameChars, codePage);
    t.quantity = std::to_wstring(f.U8(file::kNumber2));
    t.count = CountText(f, triggers, codePage);
    return t;
}

std::vector<FileRowText> TypicalFileRows(uint32_t codePage) {
    struct Typical {
        const char* name;
        int trigger, quantity, count, secondTrigger;
    };
    const Typical typical[] = {
        {"Line 1 flow rate", 1, 100, 100000, 0},
        {"Daily shift report", 7, 60, 0, 7},
    };
    const std::unique_ptr<TriggerTable> triggers = TypicalTriggerTable();
    auto files = std::make_unique<FileTable>();
    std::vector<FileRowText> rows;
    for (size_t i = 0; i < std::size(typical); ++i) {
        const Typical& t = typical[i];
        FileRecord& r = (*files)[i];
        ResetLogFile(r);
        r.SetAscii(file::kName, kFileNameChars, t.name);
        r.SetU16(file::kTrigger, static_cast<uint16_t>(t.trigger));
        r.SetU8(file::kNumber2, static_cast<uint8_t>(t.quantity));
        r.SetU32(file::kNumber, static_cast<uint32_t>(t.count));
        // A second trigger sets the selector, so the second typical row (count 0, second trigger
        // 7) shows the trigger's text rather than a count of 0.
        r.SetU8(file::kSelector, t.secondTrigger != 0);
        r.SetU8(file::kTrigger2, static_cast<uint8_t>(t.secondTrigger));
        rows.push_back(FormatFileSetRow(*files, *triggers, static_cast<int>(i), codePage));
    }
    return rows;
}

void ResetLogFile(FileRecord& record) {
    record.Clear();
    record.SetU32(file::kNumber, 60);
    record.SetU8(file::kNumber2, 60);
    record.SetU8(file::kDecimals, 2);
}

// The question comes before the first reset, so a No leaves `files` untouched and returns false.
// With no checked row among the first 16, nothing is asked and false is returned as well.
bool ResetFiles(FileTable& files, const std::vector<bool>& checked, EditorQuestions& questions) {
    bool asked = false;
    for (size_t r = 0; r < checked.size() && r < 16; ++r) {
        if (!checked[r])
            continue;
        if (!asked && !questions.AskYesNo(kMsgResetFiles))
            return false;
        asked = true;
        ResetLogFile(files[r]);
    }
    return asked;
}

} // namespace qv
