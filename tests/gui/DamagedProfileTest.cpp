// A damaged profile never stops the program: no toolkit assertion (the test
// program fails on any), no log box, and what cannot be read takes its default.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sys/stat.h>
#include <wx/log.h>

#include "app/MainFrame.h"
#include "app/QuorvelApp.h"
#include "app/core/LanguageProfile.h"
#include "platform/Utf8.h"
#include "tests/core/ChildProcess.h"
#include "tests/gui/GuiTestSupport.h"
#include "ui/WxProfileStore.h"

namespace qv {
namespace {

// The settings group every damaged text is built on; kLanguages below is a well-formed language
// block whose count, 3, matches its three entries.
const std::string kGroup = "[Software/Zorvek Control/Quorvelis/Settings]\n";
const std::string kLanguages =
    "Language=English\nLang1=English\nLang2=Japanese\nLang3=Chinese_s\nLangMax=3\n";

// Makes the same bytes on every run, so a failure repeats: the state steps by multiply-and-add,
// wrapping modulo 2^32 in the unsigned type, and each char keeps the low eight bits of x >> 16.
std::string RandomBytes(size_t n) {
    std::string s(n, '\0');
    uint32_t x = 12345;
    for (char& c : s) {
        x = x * 1103515245u + 12345u;
        c = static_cast<char>(x >> 16);
    }
    return s;
}

// One damaged profile text, with what a store should read from it and the language start-up should
// settle on.
struct Damaged {
    const char* what;
    std::string text;
    const char* language; // "Language" as read; nullptr: not there
    int64_t langMax;      // -1: not there
    int startLanguage;    // the language start-up goes on with
};

// The expected values are what survives the damage. With "a repeated group", the later group's
// LangMax=1 is read. With quotes and blanks around "1", the count is still 1. With a count that is
// no number, the language is still read but the count is absent. With random bytes nothing is
// read, and start-up takes Japanese, as on a first run.
const Damaged kDamaged[] = {
    {"an entry with an empty name", kGroup + "=x\n" + kLanguages, "English", 3, kLangEnglish},
    {"a repeated group", kGroup + "Language=English\nLang1=English\n" + kGroup + "LangMax=1\n",
     "English", 1, kLangEnglish},
    {"a repeated entry", kGroup + kLanguages + "LangMax=3\nLang1=English\n", "English", 3,
     kLangEnglish},
    {"a line without a value and an open group", kGroup + kLanguages + "Language\n[Software/Zo\n",
     "English", 3, kLangEnglish},
    {"a number with blanks", kGroup + "Language=English\nLang1=English\nLangMax=\"  1 \"\n",
     "English", 1, kLangEnglish},
    {"empty group names and a path with \"..\"",
     "[]\n=\n==\n[/]\nx\n[Software/../../x]\ny=1\n" + kGroup + kLanguages, "English", 3,
     kLangEnglish},
    {"a value that is no UTF-8", kGroup + kLanguages + "Owner=\xC3\x28\xFF\n", "English", 3,
     kLangEnglish},
    {"a language count that is no number",
     kGroup + "Language=Chinese_s\nLang1=English\nLang3=Chinese_s\nLangMax=three\n", "Chinese_s",
     -1, kLangChinese},
    {"no language count", kGroup + "Language=Japanese\n", "Japanese", -1, kLangJapanese},
    {"random bytes", RandomBytes(4096), nullptr, -1, kLangJapanese}, // as at the first run
};

// Everything logged while it lives; a log box would show it.
class LogRecorder : public wxLog {
public:
    // Takes over as the active log target and hands the previous one back on destruction, so
    // recorders must end in the reverse order of their making.
    LogRecorder() : old_(wxLog::SetActiveTarget(this)) {}
    ~LogRecorder() override { wxLog::SetActiveTarget(old_); }
    std::vector<std::string> texts;

protected:
    // Keeps every message at any level instead of showing it; an empty list means nothing was
    // logged.
    void DoLogTextAtLevel(wxLogLevel, const wxString& msg) override {
        texts.push_back(msg.utf8_string());
    }

private:
    wxLog* old_;
};

class DamagedProfileTest : public ::testing::Test {
protected:
    std::string dir;
    std::string savedProfile;
    // mkdtemp fills in the XXXXXX of tmpl, giving each test its own folder. QV_PROFILE is kept
    // because the start-up test points it elsewhere.
    void SetUp() override {
        char tmpl[] = "/tmp/qvprofile.XXXXXX";
        dir = mkdtemp(tmpl);
        savedProfile = std::getenv("QV_PROFILE");
    }
    // The program is reset and its pending events run before the folder holding the profile is
    // removed.
    void TearDown() override {
        wxGetApp().Reset();
        test::RunPendingEvents();
        setenv("QV_PROFILE", savedProfile.c_str(), 1);
        test::RemoveTree(dir);
    }
    // Binary mode passes the bytes through unchanged; the temporary stream closes at the end of
    // the statement, before the path is returned.
    std::string Profile(const std::string& name, const std::string& text) {
        const std::string path = dir + "/" + name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
};

TEST_F(DamagedProfileTest, TheStoreReadsWhatItCanWithoutAssertionOrLog) {
    for (const Damaged& d : kDamaged) {
        SCOPED_TRACE(d.what);
        const std::string path = Profile("store.ini", d.text);
        LogRecorder log;
        {
            WxProfileStore store(path);
            const auto language = store.ReadText(kSettingsSection, "Language");
            EXPECT_EQ(language.value_or(L"-"), d.language ? Utf8ToWide(d.language) : L"-");
            const auto langMax = store.ReadNumber(kSettingsSection, "LangMax");
            // -1 stands for a number that could not be read.
            EXPECT_EQ(langMax ? static_cast<int64_t>(*langMax) : -1, d.langMax);
            EXPECT_TRUE(store.WriteText(kSettingsSection, "Language", L"Japanese"));
        }
        EXPECT_TRUE(log.texts.empty()) << log.texts.front();
        WxProfileStore again(path); // what it wrote reads back
        EXPECT_EQ(again.ReadText(kSettingsSection, "Language").value_or(L""), L"Japanese");
    }
}

// Numbers are read as unsigned 32 bits: "-1" comes back as 4294967295, the same as its unsigned
// spelling, and one past that is refused.
TEST_F(DamagedProfileTest, NumbersAreReadWithBlanksAroundAndOnlyWithinThirtyTwoBits) {
    const struct {
        const char* stored;
        int64_t read; // -1: unreadable, the default is taken
    } rows[] = {
        {"42", 42},
        {"  42 ", 42},
        {"\"  42 \"", 42},
        {"\"\t42\t\"", 42},
        {"-1", 0xFFFFFFFF}, // widths store -1 this way
        {"4294967295", 0xFFFFFFFF},
        {"4294967296", -1},
        {"-2147483649", -1},
        {"99999999999999999999", -1},
        {"4 2", -1},
        {"42abc", -1},
        {"\"\"", -1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.stored);
        const std::string path =
            Profile("numbers.ini", kGroup + "Width=" + std::string(row.stored) + "\n");
        WxProfileStore store(path);
        const auto value = store.ReadNumber(kSettingsSection, "Width");
        EXPECT_EQ(value ? static_cast<int64_t>(*value) : -1, row.read);
    }
}

// A folder or a FIFO where the profile file should be: the open must not
// block, and the profile lives in memory for the run.
TEST_F(DamagedProfileTest, AProfileThatIsNoFileServesFromMemory) {
    const std::string folder = dir + "/folder.ini";
    const std::string fifo = dir + "/fifo.ini";
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    for (const std::string& path : {folder, fifo}) {
        SCOPED_TRACE(path);
        // The open runs in a child process, so opening a FIFO with no writer cannot hang the test
        // run. Exit codes 1 to 3 tell which check failed.
        const test::ChildEnd end = test::RunInChild([&] {
            LogRecorder log;
            WxProfileStore store(path);
            if (GetLanguage(store) != kLangJapanese) // the first-run values, held in memory
                return 1;
            if (store.ReadNumber(kSettingsSection, "LangMax") != 3u)
                return 2;
            return log.texts.empty() ? 0 : 3;
        });
        ASSERT_TRUE(end.finished) << "the profile open blocked";
        EXPECT_EQ(end.exitCode, 0);
    }
    // The FIFO must still be a FIFO afterwards, not replaced by a file written over it.
    struct stat st {};
    ASSERT_EQ(stat(fifo.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST_F(DamagedProfileTest, StartUpReachesTheMainWindowWithEveryDamagedProfile) {
    CQuorvelDoc doc(932);
    const std::string file = dir + "/plant.qv";
    ASSERT_EQ(doc.SaveSettingsFile(file), 0);
    std::vector<Damaged> rows(std::begin(kDamaged), std::end(kDamaged));
    // An empty text marks the extra row, for which the loop makes a folder instead of a file.
    rows.push_back({"a folder", "", nullptr, -1, kLangJapanese});
    for (const Damaged& d : rows) {
        SCOPED_TRACE(d.what);
        std::string path = dir + "/start.ini";
        // Clears the previous row's file or folder.
        test::RemoveTree(path);
        if (d.text.empty())
            ASSERT_EQ(mkdir(path.c_str(), 0755), 0);
        else
            Profile("start.ini", d.text);
        setenv("QV_PROFILE", path.c_str(), 1);
        // The script answers nothing; any dialog shown is recorded in seen.
        test::DialogScript script; // any dialog fails the test
        {
            LogRecorder log;
            // Start-up reads its profile from the path in QV_PROFILE and opens the saved settings
            // file.
            ASSERT_TRUE(wxGetApp().StartUp({file}));
            test::RunPendingEvents();
            EXPECT_TRUE(log.texts.empty()) << log.texts.front();
        }
        ASSERT_NE(wxGetApp().MainFrame(), nullptr);
        EXPECT_TRUE(wxGetApp().MainFrame()->IsShown());
        EXPECT_EQ(wxGetApp().languageIndex, d.startLanguage);
        EXPECT_TRUE(script.seen.empty());
        // Each row starts from a program with no main window.
        wxGetApp().Reset();
        test::RunPendingEvents();
    }
}

} // namespace
} // namespace qv
