/*
 * Checks how ChooseLanguage and the profile helpers turn the Settings section of an in-memory
 * profile into a language module, an index and a code page. The first test is table-driven: for
 * each row it writes Language, Lang1..LangN and LangMax into a fresh MemoryProfile as the row
 * says, then calls ChooseLanguage with a loader that refuses the names the row marks missing. The
 * second test starts from an empty profile and follows what GetLanguage, GetNextLanguage and
 * SetLanguage write and read back.
 */
#include <gtest/gtest.h>

#include <set>

#include "app/core/LanguageProfile.h"
#include "tests/core/LanguageFixture.h"

namespace qv {
namespace {

// One row: what the profile holds, which modules the loader must refuse, and the choice
// ChooseLanguage must make from that.
struct ProfileState {
    const char* what;
    bool hasSettings;
    std::wstring language;           // empty: value missing
    std::vector<std::wstring> langs; // Lang1..; LangMax = size unless noLangMax
    bool noLangMax;
    std::set<std::string> missingModules;
    int index; // expected language, or -1 when start-up must end
    uint32_t codePage;
    // Expected otherThanChosen: set in these rows when a named language is unknown, unlisted or
    // has no module, but not when Language is simply empty.
    bool warn;
};

TEST(LanguageProfile, ChooseLanguageOverProfileStatesAndMissingModules) {
    const std::vector<std::wstring> all = {L"English", L"Japanese", L"Chinese_s"};
    // Chinese rows expect code page 936; every other row that loads a module, English included,
    // expects 932.
    const ProfileState cases[] = {
        {"first run", false, L"", {}, false, {}, kLangJapanese, 932, false},
        {"English in other case", true, L"eNGLISH", all, false, {}, kLangEnglish, 932, false},
        {"Chinese", true, L"chinese_S", all, false, {}, kLangChinese, 936, false},
        {"unknown name", true, L"Klingon", all, false, {}, kLangEnglish, 932, true},
        {"empty Language", true, L"", all, false, {}, kLangEnglish, 932, false},
        {"no LangMax: the default list",
         true,
         L"Chinese_s",
         {},
         true,
         {},
         kLangChinese,
         936,
         false},
        {"Chinese module missing",
         true,
         L"Chinese_s",
         all,
         false,
         {"QvResChs"},
         kLangEnglish,
         932,
         true},
        {"Chinese not listed",
         true,
         L"Chinese_s",
         {L"English", L"Japanese"},
         false,
         {},
         kLangEnglish,
         932,
         true},
        {"English missing too",
         true,
         L"Japanese",
         all,
         false,
         {"QvResJpn", "QvResEnu"},
         -1,
         0,
         false},
        {"listed later in other case",
         true,
         L"Japanese",
         {L"english", L"JAPANESE"},
         false,
         {},
         kLangJapanese,
         932,
         false},
    };
    for (const ProfileState& c : cases) {
        MemoryProfile profile;
        // With hasSettings false nothing is written at all, not even the section, which is the
        // first-run case.
        if (c.hasSettings) {
            profile.CreateSection("Settings");
            if (!c.language.empty())
                profile.WriteText("Settings", "Language", c.language);
            for (size_t i = 0; i < c.langs.size(); ++i)
                profile.WriteText("Settings", "Lang" + std::to_string(i + 1), c.langs[i]);
            // LangMax is the list length, so a row may list names yet omit LangMax (noLangMax) to
            // test the default list.
            if (!c.noLangMax)
                profile.WriteNumber("Settings", "LangMax", static_cast<uint32_t>(c.langs.size()));
        }
        std::vector<std::string> tried;
        // LoadLanguageModule reads only the module name, so the 932 here has no effect on what
        // loads.
        const LanguageChoice choice = ChooseLanguage(profile, [&](const std::string& name) {
            tried.push_back(name);
            return c.missingModules.count(name) ? nullptr
                                                : test::LoadLanguageModule({name.c_str(), 932});
        });
        // In the -1 row both Japanese and the English fallback are refused; only the null module
        // is checked, since the other fields carry no choice.
        if (c.index < 0) {
            EXPECT_EQ(choice.module, nullptr) << c.what;
            continue;
        }
        ASSERT_NE(choice.module, nullptr) << c.what;
        EXPECT_EQ(choice.index, c.index) << c.what;
        EXPECT_EQ(choice.codePage, c.codePage) << c.what;
        EXPECT_EQ(choice.otherThanChosen, c.warn) << c.what;
        // The stored choice is never changed by a fallback.
        if (c.hasSettings && !c.language.empty()) {
            EXPECT_EQ(*profile.ReadText("Settings", "Language"), c.language) << c.what;
        }
    }
}

// An empty profile makes GetLanguage pick Japanese and write the full default list with LangMax 3.
TEST(LanguageProfile, FirstRunWritesTheInstalledLanguages) {
    MemoryProfile profile;
    EXPECT_EQ(GetLanguage(profile), kLangJapanese);
    EXPECT_EQ(*profile.ReadText("Settings", "Language"), L"Japanese");
    EXPECT_EQ(*profile.ReadText("Settings", "Lang1"), L"English");
    EXPECT_EQ(*profile.ReadText("Settings", "Lang2"), L"Japanese");
    EXPECT_EQ(*profile.ReadText("Settings", "Lang3"), L"Chinese_s");
    EXPECT_EQ(*profile.ReadNumber("Settings", "LangMax"), 3u);

    // GetNextLanguage advances position and returns it to kEnumStart after the last entry, so this
    // loop visits each listed language once: 0, 1, 2.
    uint32_t position = kEnumStart;
    std::vector<int> seen;
    do
        seen.push_back(GetNextLanguage(profile, position));
    while (position != kEnumStart);
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2}));

    // SetLanguage stores the name for index 2, which GetLanguage then reads back as Chinese.
    SetLanguage(profile, 2);
    EXPECT_EQ(GetLanguage(profile), kLangChinese);
    SetLanguage(profile, 9); // any other index is English
    EXPECT_EQ(*profile.ReadText("Settings", "Language"), L"English");
}

} // namespace
} // namespace qv
