// The error-notification, recipients and language panes without windows.
#include <gtest/gtest.h>

#include <map>

#include "app/core/LanguageProfile.h"
#include "editors/config/ConfigErrModel.h"
#include "editors/config/ConfigUserModel.h"
#include "editors/config/LanguageModel.h"

namespace qv {
namespace {

TEST(ConfigErrModel, SwitchesAndMaskAreTheirBytesAndNothingElse) {
    ErrorNotifyBlock errors;
    // Every byte starts as 0xC0, so any byte touched by the load or the store outside the six
    // switch bytes and the 16-bit mask would show up.
    for (size_t i = 0; i < ErrorNotifyBlock::kSize; ++i)
        errors.SetU8(i, 0xC0);
    // Switch bytes 8 to 13: the 0 reads as off, while 1, 7 and the untouched 0xC0 bytes at 11 to
    // 13 all read as on, so any non-zero byte counts as set.
    errors.SetU8(8, 0);
    errors.SetU8(9, 1);
    errors.SetU8(10, 7);
    errors.SetU16(16, 0x8005);
    ConfigErrForm form = LoadConfigErr(errors);
    EXPECT_EQ(form.switches, (std::array<bool, 6>{false, true, true, true, true, true}));
    EXPECT_EQ(form.recipients, 0x8005);
    form.switches[5] = false;
    form.recipients = 5; // recipients 1 and 3
    ErrorNotifyBlock after = errors;
    StoreConfigErr(form, after);
    // Stored switches are written as exactly 0 or 1: byte 10, loaded from 7, comes back as 1, the
    // 0xC0 bytes at 11 to 13 come back as 1, and switch 5, turned off, comes back as 0.
    const uint8_t expected[6] = {0, 1, 1, 1, 1, 0};
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ(after.U8(8 + i), expected[i]) << "byte " << 8 + i;
    EXPECT_EQ(after.U16(16), 5);
    // Bytes on both sides of the switch range and of the mask at 16 and 17, plus a few further
    // out, must keep their 0xC0.
    for (size_t i : {0, 7, 14, 15, 18, 20, 21, 31})
        EXPECT_EQ(after.U8(i), 0xC0) << "byte " << i;
}

TEST(ConfigUserModel, ClearingTouchesOnlyTheCheckedRecords) {
    UserTable users;
    // Every byte of record r is set to r + 1, so a cleared record reads 0 and any other keeps a
    // value of its own.
    for (size_t r = 0; r < UserTable::kCount; ++r)
        for (size_t b = 0; b < UserRecord::kSize; ++b)
            users[r].SetU8(b, static_cast<uint8_t>(r + 1));
    // Of the indexes passed, the test expects only 2 and 15 to be cleared; 16 and -1 leave every
    // record as it was.
    ClearRecipients(users, {2, 15, 16, -1});
    for (size_t r = 0; r < UserTable::kCount; ++r) {
        const bool cleared = r == 2 || r == 15;
        EXPECT_EQ(users[r].U8(0), cleared ? 0 : r + 1) << "record " << r;
        // Bytes 0 and 79 of each record are sampled to see whether the whole record was cleared.
        EXPECT_EQ(users[r].U8(79), cleared ? 0 : r + 1) << "record " << r;
    }
}

class LanguageModelTest : public ::testing::Test {
protected:
    MemoryProfile profile;
    std::map<std::string, uint64_t> files; // the program's folder
    // Stands in for the sizes of the files in the program's folder: a name that is not in the map
    // reads as size 0, the same as an empty file.
    FolderFileSize sizeOf = [this](const std::string& name) {
        auto f = files.find(name);
        return f == files.end() ? 0 : f->second;
    };
    // Gives each of the three resource modules a non-zero size, under the file name
    // ResourceModuleFileName builds for it.
    void AllModules() {
        for (const char* base : {"QvResEnu", "QvResJpn", "QvResChs"})
            files[ResourceModuleFileName(base)] = 1000;
    }
};

TEST_F(LanguageModelTest, OfferedAreTheInstalledLanguagesWithANonEmptyModule) {
    GetLanguage(profile); // first run: all three listed
    AllModules();
    EXPECT_EQ(OfferedLanguages(profile, sizeOf), (std::vector<int>{0, 1, 2}));
    // One module is made empty and one is removed, so only language 0 stays on offer: a zero size
    // and a missing file are refused alike.
    files[ResourceModuleFileName("QvResJpn")] = 0;
    files.erase(ResourceModuleFileName("QvResChs"));
    EXPECT_EQ(OfferedLanguages(profile, sizeOf), (std::vector<int>{0}));
    AllModules();
    // Once the profile lists its own two languages, only those with a module are offered:
    // "Chinese_s" gives 2, and "Nowhere" is dropped.
    profile.WriteNumber(kSettingsSection, "LangMax", 2);
    profile.WriteText(kSettingsSection, "Lang1", L"Chinese_s");
    profile.WriteText(kSettingsSection, "Lang2", L"Nowhere");
    EXPECT_EQ(OfferedLanguages(profile, sizeOf), (std::vector<int>{2}));
}

TEST(LanguageModel, SelectionPrefersTheChosenThenTheRunningLanguage) {
    struct Case {
        std::vector<int> offered;
        int chosen, running, expected;
    };
    // The result is a position in offered, not a language. In {{0, 2}, 1, 2} the chosen 1 is not
    // offered, so the running 2 is taken, at position 1. When neither is offered the result is
    // position 0, and with nothing offered it is -1.
    const Case cases[] = {
        {{0, 1, 2}, 2, 0, 2}, {{0, 2}, 1, 2, 1}, {{1, 2}, 0, 0, 0},
        {{0}, 2, 1, 0},       {{}, 0, 0, -1},    {{0, 1}, -1, 1, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LanguageSelection(c.offered, c.chosen, c.running), c.expected)
            << "chosen " << c.chosen << " running " << c.running;
}

TEST(LanguageModel, OkStoresOnlyAChangedLanguage) {
    MemoryProfile profile;
    EXPECT_EQ(GetLanguage(profile), kLangJapanese); // first-run value
    profile.Flush();
    // Choosing the language already stored reports nothing and writes nothing: the flush count
    // stays at the 1 left by the explicit Flush.
    EXPECT_FALSE(StoreChosenLanguage(profile, kLangJapanese));
    EXPECT_EQ(profile.Flushes(), 1);
    EXPECT_TRUE(StoreChosenLanguage(profile, kLangChinese));
    EXPECT_EQ(GetLanguage(profile), kLangChinese);
    // The OK that changed it writes the profile, once.
    EXPECT_EQ(profile.Flushes(), 2);
    EXPECT_EQ(profile.Pending(), 0);
    // -1, meaning no choice, is not stored and does not flush.
    EXPECT_FALSE(StoreChosenLanguage(profile, -1));
    EXPECT_EQ(GetLanguage(profile), kLangChinese);
    EXPECT_EQ(profile.Flushes(), 2);
}

// A profile that cannot take the choice: OK says how the write went, and
// the profile keeps the language it had, so no later write of the profile
// stores the choice the user was told was not stored.
TEST(LanguageModel, AChoiceTheProfileCannotTakeIsTakenBack) {
    for (ProfileFault fault : {ProfileFault::ReadOnly, ProfileFault::NotAFile,
                               ProfileFault::DiskFull, ProfileFault::NotRead}) {
        SCOPED_TRACE(static_cast<int>(fault));
        MemoryProfile profile;
        SetLanguage(profile, kLangEnglish);
        profile.Flush();
        // From here on, every flush fails with this fault.
        profile.FailFlushes(fault);
        const std::optional<ProfileFlush> stored = StoreChosenLanguage(profile, kLangChinese);
        ASSERT_TRUE(stored.has_value());
        EXPECT_EQ(stored->fault, fault);
        EXPECT_EQ(GetLanguage(profile), kLangEnglish);
        // The same choice again fails again; the window says so each time.
        const std::optional<ProfileFlush> again = StoreChosenLanguage(profile, kLangChinese);
        ASSERT_TRUE(again.has_value());
        EXPECT_FALSE(again->Ok());
        // Once flushes work again, a plain flush still leaves English: the refused choice was not
        // left pending in the profile.
        profile.FailFlushes(ProfileFault::None);
        EXPECT_TRUE(profile.Flush().Ok());
        EXPECT_EQ(GetLanguage(profile), kLangEnglish);
    }
}

} // namespace
} // namespace qv
