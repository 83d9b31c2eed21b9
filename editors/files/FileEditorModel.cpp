/*
 * Loads a file record into the file editor's form and stores a checked form back, together with
 * helpers for recipient groups. StoreFileEditor edits a copy of the record and writes it to the
 * table only after every check has passed, so a refusal leaves the table unchanged. The checks run
 * in a fixed order: name, 64-bit mode against the file's devices, count or second trigger, and
 * last a name clash across all files.
 */
#include "editors/files/FileEditorModel.h"

#include "document/CodePageText.h"
#include "document/ListFillers.h"
#include "document/TextChecks.h"

namespace qv {

namespace {

// A name refusal that is shown as a balloon on the name field.
Refusal NameBalloon(unsigned id) {
    Refusal r = Refuse(id, kFileEdName);
    r.balloon = true;
    return r;
}

// The name in upper case for the comparison that ignores letter case.
std::wstring UpperName(const FileRecord& record, uint32_t codePage) {
    return UpperCaseText(ReadTextField(record.data() + file::kName, kFileNameChars, codePage));
}

// 64-bit mode against the file's devices among the first 300 records.
Refusal CheckWideMode(bool mode64, int recordIndex, const DeviceTable& devices) {
    for (size_t i = 0; i < dev::kUsedCount; ++i) {
        const DeviceRecord& d = devices[i];
        if (d.U8(dev::kFile) != recordIndex + 1)
            continue;
        if (mode64 && d.U16(dev::kNumber) > 150)
            return Refuse(kMsgWideFileHighDevice, kFileEdNone);
        const uint8_t type = d.U8(dev::kDataType);
        if (!mode64 && (type == kTypeS64 || type == kTypeU64))
            return Refuse(kMsgNarrowFileWideDevice, kFileEdNone);
    }
    return {};
}

} // namespace

// For example, 70 gives 6, 40 gives 8, 64 gives 32 and 5 gives 5.
int ShownFileNumber(uint32_t currentItem) {
    if (currentItem > 64)
        return static_cast<int>(currentItem) - 64;
    if (currentItem >= 32)
        return static_cast<int>(currentItem) - 32;
    return static_cast<int>(currentItem);
}

FileEditorForm LoadFileEditor(const FileTable& files, int recordIndex, uint32_t codePage) {
    const FileRecord& r = files[static_cast<size_t>(recordIndex)];
    FileEditorForm f;
    f.name = ReadTextField(r.data() + file::kName, kFileNameChars, codePage);
    const int trigger = r.U16(file::kTrigger);
    f.trigger = trigger < kFileTriggerEntries ? trigger : -1;
    const int quantity = r.U8(file::kNumber2);
    // A stored 0 and a stored 1 both select entry 0; values above kFileQuantityMax give -1, and
    // the stored byte is kept.
    f.quantityIndex = quantity == 0 ? 0 : quantity <= kFileQuantityMax ? quantity - 1 : -1;
    f.modeFlag = r.U8(file::kModeFlag) != 0;
    f.bySecondTrigger = r.U8(file::kSelector) != 0;
    const int second = r.U8(file::kTrigger2);
    // The second trigger shows 0 unless the selector is set, and 0 is the value StoreFileEditor
    // refuses as missing.
    f.secondTrigger = !f.bySecondTrigger ? 0 : second < kFileTriggerEntries ? second : -1;
    f.count = std::to_wstring(r.U32(file::kNumber));
    f.mode64 = r.U8(file::kWide64) != 0;
    f.mailFlag = r.U8(file::kMailFlag) != 0;
    f.ftpFlag = r.U8(file::kFtpFlag) != 0;
    f.byGroups = r.U8(file::kByGroups) != 0;
    f.userMask = r.U16(file::kUserMask);
    f.groupMask = r.U16(file::kGroupMask);
    return f;
}

// Reads digits up to the first non-digit, so "12ab" gives 12 and empty text gives 0; it stops at
// kFileCountMax + 1 so the value cannot overflow.
long ReadLeadingNumber(const std::wstring& text) {
    long value = 0;
    for (wchar_t c : text) {
        if (c < L'0' || c > L'9')
            break;
        value = value * 10 + (c - L'0');
        if (value > kFileCountMax)
            return kFileCountMax + 1; // too large whatever follows
    }
    return value;
}

Refusal StoreFileEditor(const FileEditorForm& form, int recordIndex, FileTable& files,
                        const DeviceTable& devices, uint32_t codePage) {
    FileRecord r = files[static_cast<size_t>(recordIndex)];
    const std::string stored = FieldBytes(r.data() + file::kName, kFileNameChars);
    // The name is converted to the file's code page, and text that cannot be encoded is refused.
    const std::optional<std::string> multi = ShownTextToMulti(stored, form.name, codePage);
    if (!multi)
        return Refuse(kMsgTextNotInCodePage, kFileEdName);
    // The length limit applies to the encoded bytes, not to the characters shown.
    if (multi->size() > kFileNameChars)
        return Refuse(kMsgFileNameTooLong, kFileEdName, {16, 32});
    if (FileNameHasRefused(form.name))
        return NameBalloon(kMsgFileNameCharacter);
    if (!multi->empty() && (*multi)[0] == ' ')
        return NameBalloon(kMsgFileNameLeadingSpace);
    if (multi->empty())
        return NameBalloon(kMsgFileNameMissing);
    WriteMultiField(r.data() + file::kName, kFileNameChars, *multi, codePage);
    if (form.trigger >= 0)
        r.SetU16(file::kTrigger, static_cast<uint16_t>(form.trigger));
    // Only log files carry the 64-bit flag; it is set in the copy before the device check, and the
    // copy is dropped if that check refuses.
    if (IsLogFile(recordIndex)) {
        r.SetU8(file::kWide64, form.mode64 ? 1 : 0);
        if (Refusal wide = CheckWideMode(form.mode64, recordIndex, devices); wide.Refused())
            return wide;
    }
    if (form.quantityIndex >= 0)
        r.SetU8(file::kNumber2, static_cast<uint8_t>(form.quantityIndex + 1));
    r.SetU8(file::kModeFlag, form.modeFlag ? 1 : 0);
    // A count must lie between 1 and kFileCountMax, and using it clears the second trigger; the
    // second trigger path instead stores a fixed count of 60 and keeps the stored trigger when the
    // form holds -1.
    if (!form.bySecondTrigger) {
        const long count = ReadLeadingNumber(form.count);
        if (count < 1 || count > kFileCountMax)
            return Refuse(kMsgFileCountRange, kFileEdCount, {1, kFileCountMax});
        r.SetU8(file::kSelector, 0);
        r.SetU8(file::kTrigger2, 0);
        r.SetU32(file::kNumber, static_cast<uint32_t>(count));
    } else {
        if (form.secondTrigger == 0)
            return Refuse(kMsgSecondTriggerMissing, kFileEdSecondTrigger);
        r.SetU8(file::kSelector, 1);
        if (form.secondTrigger > 0)
            r.SetU8(file::kTrigger2, static_cast<uint8_t>(form.secondTrigger));
        r.SetU32(file::kNumber, 60);
    }
    r.SetU8(file::kMailFlag, form.mailFlag ? 1 : 0);
    r.SetU8(file::kByGroups, form.byGroups ? 1 : 0);
    r.SetU16(file::kUserMask, form.userMask);
    r.SetU16(file::kGroupMask, form.groupMask);
    r.SetU8(file::kHasUsers, form.userMask != 0 ? 1 : 0);
    r.SetU8(file::kFtpFlag, form.ftpFlag ? 1 : 0);
    // Compares names in upper case after the new name has been written into the copy, and skips
    // the record being edited.
    const std::wstring upper = UpperName(r, codePage);
    for (size_t i = 0; i < FileTable::kCount; ++i)
        if (static_cast<int>(i) != recordIndex && UpperName(files[i], codePage) == upper)
            return Refuse(kMsgFileNameUsed, kFileEdName);
    files[static_cast<size_t>(recordIndex)] = r;
    return {};
}

// checkedBefore is the mask that was on display, so it is saved into the list being left: the user
// mask when switching to groups, the group mask otherwise.
void SwitchRecipients(FileEditorForm& form, bool toGroups, uint16_t checkedBefore) {
    if (toGroups)
        form.userMask = checkedBefore;
    else
        form.groupMask = checkedBefore;
    form.byGroups = toGroups;
}

std::wstring GroupName(const SendGroupRecord& group, uint32_t codePage) {
    return ReadTextField(group.data(), kNameWidth, codePage);
}

uint16_t GroupMembers(const SendGroupRecord& group) {
    // The group's member mask is read as a 16-bit value from a fixed offset in the group record.
    return group.U16(34);
}

std::wstring GroupMemberText(const SendGroupRecord& group, const UserTable& users,
                             uint32_t codePage) {
    // Turns the member mask into the names of the users it selects.
    return RecipientNames(users, GroupMembers(group), codePage);
}

} // namespace qv
