// The file record editor's OK checks and store, and the file list rows and
// reset, over the factory tables.
#include "editors/files/FileEditorModel.h"

#include <gtest/gtest.h>

#include <clocale>

#include "document/CodePageText.h"
#include "document/QuorvelDoc.h"
#include "editors/files/FileListModel.h"
#include "tests/core/LanguageFixture.h"
#include "tests/core/ScriptedQuestions.h"

namespace qv {
namespace {

// Every load, store and text read in these tests uses this code page. The hiragana cases below
// count 16 such characters as filling the 32-byte name field.
constexpr uint32_t kCp = kCodePageJapanese;

// Each test gets a document with default settings and a copy of its file table. Tests store into
// the copy; `doc.Blocks().files` stays untouched, so it serves as the default table for resets and
// comparisons. `devices` starts as a default-constructed table.
class FileEditorModelTest : public ::testing::Test {
protected:
    FileEditorModelTest() : doc(kCp) {
        doc.SetDefaultSettings();
        files = doc.Blocks().files;
    }
    // Stores the form into the fixture's `files` copy at `index` (record 2 unless given), checked
    // against the fixture's `devices`.
    Refusal Store(const FileEditorForm& form, int index = 2) {
        return StoreFileEditor(form, index, files, devices, kCp);
    }
    // Loads the record first, so every field but the name keeps its stored value and a case varies
    // only the name.
    FileEditorForm Named(const std::wstring& name, int index = 2) {
        FileEditorForm f = LoadFileEditor(files, index, kCp);
        f.name = name;
        return f;
    }
    // Writes a device record's file, number and data type; file and number are narrowed by
    // `static_cast` to 8 and 16 bits.
    void AddDevice(size_t at, int file, int number, uint8_t type) {
        devices[at].SetU8(dev::kFile, static_cast<uint8_t>(file));
        devices[at].SetU16(dev::kNumber, static_cast<uint16_t>(number));
        devices[at].SetU8(dev::kDataType, type);
    }
    CQuorvelDoc doc;
    FileTable files;
    DeviceTable devices;
};

TEST_F(FileEditorModelTest, NameRulesRefuseOrStoreWithoutTouchingTheTable) {
    struct Case {
        std::wstring name;
        unsigned message;
        bool balloon;
    };
    // The length rule is in bytes: 32 ASCII letters fit and 33 are refused. 16 hiragana fill the
    // field, so one more letter is refused. Only the character, leading-space and missing cases
    // expect a balloon.
    const Case cases[] = {
        {L"Log", 0, false},
        {std::wstring(16, L'\u3042'), 0, false}, // 32 bytes, no terminator
        {std::wstring(32, L'a'), 0, false},
        {std::wstring(33, L'a'), kMsgFileNameTooLong, false},
        {std::wstring(16, L'\u3042') + L"a", kMsgFileNameTooLong, false},
        {L"a:b", kMsgFileNameCharacter, true},
        {L"a\"b", kMsgFileNameCharacter, true},
        {L"a|b", kMsgFileNameCharacter, true},
        {L"v1.0", kMsgFileNameCharacter, true},
        {L" x", kMsgFileNameLeadingSpace, true},
        {L"", kMsgFileNameMissing, true},
        {L"system", kMsgFileNameUsed, false}, // the system history file's, other case
        {L"TRIGGER", kMsgFileNameUsed, false},
    };
    for (const Case& c : cases) {
        // Snapshot taken so a refusal can be shown to leave the table byte-for-byte unchanged.
        const FileTable before = files;
        const Refusal r = Store(Named(c.name));
        EXPECT_EQ(r.messageId, c.message) << std::string(c.name.begin(), c.name.end());
        EXPECT_EQ(r.balloon, c.balloon);
        if (r.Refused()) {
            EXPECT_EQ(r.field, kFileEdName);
            EXPECT_EQ(files, before);
        } else {
            // A stored name is read back as the whole 32-byte field, so a 32-byte name is stored
            // without a terminator.
            EXPECT_EQ(ReadTextField(files[2].data(), 32, kCp), c.name);
        }
        // Each case starts again from the default table.
        files = doc.Blocks().files;
    }
    // A record keeps its own name.
    EXPECT_FALSE(Store(Named(L"System", 64), 64).Refused());
}

// Letter case is ignored for every letter the code page holds, whatever the
// process's locale (the program never sets one).
TEST_F(FileEditorModelTest, NamesDifferingOnlyInCaseAreTheSameUnderThePosixLocale) {
    // The string is copied because the pointer `setlocale` returns may be overwritten by the next
    // call.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    std::setlocale(LC_ALL, "C");
    const std::pair<std::wstring, std::wstring> pairs[] = {
        {L"\uFF33\uFF39\uFF33", L"\uFF53\uFF59\uFF53"}, // full-width SYS, sys
        {L"\u0391\u0392", L"\u03B1\u03B2"},             // Greek
        {L"\u0416\u0401", L"\u0436\u0451"},             // Cyrillic
        {L"Log", L"lOG"},
    };
    // Each pair stores one spelling in record 5, then expects the other spelling, typed into
    // record 2, to be refused as a name already used.
    for (const auto& [stored, typed] : pairs) {
        files = doc.Blocks().files;
        ASSERT_FALSE(Store(Named(stored, 5), 5).Refused());
        EXPECT_EQ(Store(Named(typed)).messageId, kMsgFileNameUsed)
            << std::string(typed.begin(), typed.end());
    }
    // Restores the locale so later tests run under the one the process had.
    std::setlocale(LC_ALL, saved.c_str());
}

TEST_F(FileEditorModelTest, CountOrSecondTrigger) {
    struct Case {
        std::wstring count;
        bool second;
        int secondTrigger;
        unsigned message;
        uint32_t storedCount;
    };
    // Only leading digits count: "12ab" stores 12, while "x5" and a number too big for any integer
    // are range refusals. With the second trigger chosen, the count text is not range-checked and
    // 60 is stored. A second trigger of 0 is refused as missing.
    const Case cases[] = {
        {L"1", false, 0, 0, 1},
        {L"100000", false, 0, 0, 100000},
        {L"12ab", false, 0, 0, 12},
        {L"0", false, 0, kMsgFileCountRange, 0},
        {L"100001", false, 0, kMsgFileCountRange, 0},
        {L"99999999999999999999", false, 0, kMsgFileCountRange, 0},
        {L"x5", false, 0, kMsgFileCountRange, 0},
        {L"7", true, 9, 0, 60},
        {L"7", true, 0, kMsgSecondTriggerMissing, 0},
    };
    for (const Case& c : cases) {
        files = doc.Blocks().files;
        FileEditorForm f = Named(L"Log");
        f.count = c.count;
        f.bySecondTrigger = c.second;
        f.secondTrigger = c.secondTrigger;
        const Refusal r = Store(f);
        EXPECT_EQ(r.messageId, c.message) << std::string(c.count.begin(), c.count.end());
        if (!r.Refused()) {
            // The stored bytes are checked only for cases that were accepted.
            EXPECT_EQ(files[2].U32(file::kNumber), c.storedCount);
            EXPECT_EQ(files[2].U8(file::kSelector), c.second ? 1 : 0);
            EXPECT_EQ(files[2].U8(file::kTrigger2), c.secondTrigger);
        }
    }
}

TEST_F(FileEditorModelTest, WideModeCheckedAgainstTheFilesDevices) {
    AddDevice(0, 3, 151, kTypeU16);
    FileEditorForm f = Named(L"Log");
    f.mode64 = true;
    EXPECT_EQ(Store(f).messageId, kMsgWideFileHighDevice);
    devices[0].SetU16(dev::kNumber, 150);
    EXPECT_FALSE(Store(f).Refused());
    EXPECT_EQ(files[2].U8(file::kWide64), 1);

    // A 64-bit device on the same file refuses narrow mode, and the record keeps the mode byte
    // from the earlier store.
    AddDevice(1, 3, 5, kTypeS64);
    f.mode64 = false;
    EXPECT_EQ(Store(f).messageId, kMsgNarrowFileWideDevice);
    EXPECT_EQ(files[2].U8(file::kWide64), 1); // refused: nothing stored
    // Only the first 300 records count; another file's devices do not.
    devices[1].SetU8(dev::kFile, 4);
    // Index 300 lies past the first 300 records (0–299), so this device is not checked.
    AddDevice(300, 3, 5, kTypeS64);
    EXPECT_FALSE(Store(f).Refused());
    // A history file never touches its mode byte.
    files[64].SetU8(file::kWide64, 0);
    FileEditorForm h = Named(L"System", 64);
    h.mode64 = true;
    EXPECT_FALSE(Store(h, 64).Refused());
    EXPECT_EQ(files[64].U8(file::kWide64), 0);
}

// Values outside the form's lists load as -1 and are written back unchanged. Bytes 0x28 and 0x40,
// which the form does not hold, survive the store.
TEST_F(FileEditorModelTest, OutOfRangeStoredValuesAndUnshownBytesAreKept) {
    files[2].SetU16(file::kTrigger, 300);
    files[2].SetU8(file::kNumber2, 200);
    files[2].SetU8(file::kSelector, 1);
    files[2].SetU8(file::kTrigger2, 250);
    files[2].SetU8(file::kDecimals, 5);
    files[2].SetU8(0x28, 0xA5);
    files[2].SetU8(0x40, 0x5A);
    const FileEditorForm f = Named(L"Log");
    EXPECT_EQ(f.trigger, -1);
    EXPECT_EQ(f.quantityIndex, -1);
    EXPECT_EQ(f.secondTrigger, -1);
    ASSERT_FALSE(Store(f).Refused());
    EXPECT_EQ(files[2].U16(file::kTrigger), 300);
    EXPECT_EQ(files[2].U8(file::kNumber2), 200);
    EXPECT_EQ(files[2].U8(file::kTrigger2), 250);
    EXPECT_EQ(files[2].U8(file::kDecimals), 5);
    EXPECT_EQ(files[2].U8(0x28), 0xA5);
    EXPECT_EQ(files[2].U8(0x40), 0x5A);
}

// Switching back and forth keeps each mask. The last switch passes true, and the stored by-groups
// byte is then 1.
TEST_F(FileEditorModelTest, RecipientsKeepBothMasks) {
    FileEditorForm f = Named(L"Log");
    f.userMask = 0x0005;
    SwitchRecipients(f, true, 0x0005);  // users' marks kept
    SwitchRecipients(f, false, 0x0300); // groups' marks kept
    SwitchRecipients(f, true, 0x0005);
    EXPECT_EQ(f.userMask, 0x0005);
    EXPECT_EQ(f.groupMask, 0x0300);
    ASSERT_FALSE(Store(f).Refused());
    EXPECT_EQ(files[2].U8(file::kByGroups), 1);
    EXPECT_EQ(files[2].U8(file::kHasUsers), 1);
    EXPECT_EQ(files[2].U16(file::kGroupMask), 0x0300);

    UserTable users;
    users[0].SetAscii(user::kName, 16, "Ann");
    users[3].SetAscii(user::kName, 16, "Bob");
    users[5].SetAscii(user::kName, 16, "Operator");
    // Names between commas, none after the last.
    const std::pair<uint16_t, const wchar_t*> members[] = {
        {0x0009, L"Ann, Bob"}, {0x0020, L"Operator"}, {0x0029, L"Ann, Bob, Operator"}, {0, L""}};
    for (const auto& [mask, text] : members) {
        SendGroupRecord g;
        // The member mask sits at offset 34. Bits pick user records: 0x0009 sets bits 0 and 3
        // (Ann, Bob), 0x0020 sets bit 5 (Operator), 0x0029 sets all three, and 0 gives empty text.
        g.SetU16(34, mask);
        EXPECT_EQ(GroupMemberText(g, users, kCp), text) << mask;
    }
}

TEST(FileListModelTest, RowsAndReset) {
    test::ScopedLanguage lang(test::kEnglish);
    CQuorvelDoc doc(kCp);
    doc.SetDefaultSettings();
    FileTable files = doc.Blocks().files;
    TriggerTable triggers = doc.Blocks().triggers;
    triggers[6].SetAscii(trig::kName, 32, "Tick");
    // Record 0 still shows the default name and number after its decimals byte changes.
    files[0].SetU8(file::kDecimals, 4); // still the defaults as the row sees them
    EXPECT_EQ(FormatFileSetRow(files, triggers, 0, kCp).name, L"");
    EXPECT_EQ(FormatFileSetRow(files, triggers, 0, kCp).number, L"1");

    files[1].SetAscii(file::kName, 32, "Log2");
    // Trigger 7 is shown with the name of `triggers[6]`, so stored trigger numbers count from 1.
    files[1].SetU16(file::kTrigger, 7);
    files[4].SetU8(file::kSelector, 1);
    files[4].SetU8(file::kTrigger2, 7);
    const FileRowText row = FormatFileSetRow(files, triggers, 1, kCp);
    EXPECT_EQ(row.name, L"Log2");
    EXPECT_EQ(row.trigger, L"No.7(Tick)");
    EXPECT_EQ(row.quantity, L"60");
    EXPECT_EQ(row.count, L"writes: 60");
    // With the selector set, the count column names the second trigger instead of a write count.
    EXPECT_EQ(FormatFileSetRow(files, triggers, 4, kCp).count,
              ResString(kStrWritesOnTrigger) + L": No.7(Tick)");
    const FileRowText history = FormatHistoryRow(files, triggers, 64, kCp);
    EXPECT_EQ(history.name, L"System");
    // History record 64 shows its default count of 600.
    EXPECT_EQ(history.count, L"writes: 600");

    std::vector<bool> checked(16, false);
    // With no record checked, nothing is asked and the call returns false. The empty scripted
    // object lives until the end of the full expression.
    EXPECT_FALSE(ResetFiles(files, checked, *std::make_unique<test::ScriptedQuestions>()));
    checked[1] = checked[4] = true;
    const FileTable before = files;
    test::ScriptedQuestions no({false});
    // A "no" answer returns false and leaves the table unchanged.
    EXPECT_FALSE(ResetFiles(files, checked, no));
    EXPECT_EQ(files, before);
    test::ScriptedQuestions yes({true});
    // A single "yes" resets only the checked records 1 and 4 to their defaults; record 0 is kept.
    EXPECT_TRUE(ResetFiles(files, checked, yes));
    EXPECT_EQ(yes.asked.size(), 1u);
    EXPECT_EQ(files[1], doc.Blocks().files[1]);
    EXPECT_EQ(files[4], doc.Blocks().files[4]);
    EXPECT_EQ(files[0], before[0]);
}

} // namespace
} // namespace qv
