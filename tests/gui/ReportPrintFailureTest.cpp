// A print job that fails (here its file cannot be written) is told once, in
// one message box of the program in the user's language, with the reason in
// it; no box of wxWidgets' own comes with it. The system's reason reads in
// the user's language too, even where the session's locale is plain "C".
#include <gtest/gtest.h>

#include <clocale>
#include <memory>
#include <regex>
#include <string>
#include <sys/stat.h>
#include <vector>
#include <wx/log.h>

#include "app/core/LanguageProfile.h"
#include "document/QuorvelDoc.h"
#include "tests/core/ChildProcess.h"
#include "tests/core/DocFixtures.h"
#include "tests/core/FolderEntries.h"
#include "tests/gui/ActingAsUser.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/PaperPrint.h"
#include "ui/Messages.h"

namespace qv {
namespace {

constexpr unsigned kMsgPrintFailedBecause = 47880;

// Every error logged while it lives (what wx's log would show in a box).
class LoggedErrors : public wxLog {
public:
    LoggedErrors() : before_(wxLog::SetActiveTarget(this)) {}
    ~LoggedErrors() override { wxLog::SetActiveTarget(before_); }
    std::vector<wxString> errors;

protected:
    void DoLogRecord(wxLogLevel level, const wxString& text, const wxLogRecordInfo&) override {
        if (level <= wxLOG_Warning)
            errors.push_back(text);
    }

private:
    wxLog* before_;
};

// A session started without LANG: the character type is "C" (ASCII) until
// the program sets its language.
class PlainCharacterType {
public:
    PlainCharacterType() : before_(std::setlocale(LC_CTYPE, nullptr)) {
        std::setlocale(LC_CTYPE, "C");
    }
    ~PlainCharacterType() { std::setlocale(LC_CTYPE, before_.c_str()); }

private:
    std::string before_;
};

// The system's reasons as its Japanese and Chinese catalogues say them.
struct SystemReasons {
    const char* missing; // ENOENT
    const char* denied;  // EACCES
};
SystemReasons ReasonsIn(int language) {
    if (language == kLangJapanese)
        return {"そのようなファイルやディレクトリはありません", "許可がありません"};
    return {"没有那个文件或目录", "权限不够"};
}

class ReportPrintFailureTest : public ::testing::TestWithParam<int> {
protected:
    // Whether the box's text reads whole: no run of question marks where a
    // character set could not carry the text, and the system's reason in it.
    static void ExpectReadable(const std::string& message, const char* reason) {
        EXPECT_FALSE(std::regex_search(message, std::regex("\\?\\?"))) << message;
        EXPECT_NE(message.find(reason), std::string::npos) << message;
    }

    PlainCharacterType plain;
    test::ScopedGuiLanguage language{GetParam()};
    test::TempDir temp;
};

TEST_P(ReportPrintFailureTest, AFailedJobIsToldInOneBoxWithItsReason) {
    CQuorvelDoc doc(kCodePageJapanese);
    const auto report =
        std::make_shared<const report::Report>(doc.Blocks(), kCodePageJapanese, L"Settings.qv");
    LoggedErrors log;
    test::DialogScript script;
    script.Then([](wxDialog*) { return wxID_NONE; }); // the print job's own run
    script.ThenEnd(wxID_OK);                          // the box that tells
    // A folder that is not there: the file printer cannot write the file.
    EXPECT_FALSE(test::PrintOnPaper(report, {temp.File("gone/report.pdf"), "", false}));
    test::RunPendingEvents();

    ASSERT_EQ(script.seen.size(), 2u);
    EXPECT_EQ(script.seen[1], "CMessageBox");
    ASSERT_EQ(script.messages.size(), 1u);
    const wxString message = wxString::FromUTF8(script.messages[0]);
    const wxString lead = Res(kMsgPrintFailedBecause).BeforeFirst('%');
    EXPECT_TRUE(message.StartsWith(lead)) << script.messages[0];
    // The reason, naming the file that could not be written.
    EXPECT_NE(message.Find("report.pdf"), wxNOT_FOUND) << script.messages[0];
    ExpectReadable(script.messages[0], ReasonsIn(GetParam()).missing);
    EXPECT_TRUE(log.errors.empty()) << log.errors.front();
}

TEST_P(ReportPrintFailureTest, AFolderTheUserMayNotWriteIsToldInTheirLanguage) {
    if (!test::CanActAsAnotherUser())
        GTEST_SKIP() << "needs root to act as the user";
    const std::string folder = temp.File("readonly");
    ASSERT_EQ(chmod(temp.path().c_str(), 0755), 0);
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    CQuorvelDoc doc(kCodePageJapanese);
    const auto report =
        std::make_shared<const report::Report>(doc.Blocks(), kCodePageJapanese, L"Settings.qv");
    test::DialogScript script;
    script.Then([](wxDialog*) { return wxID_NONE; }); // the print job's own run
    script.ThenEnd(wxID_OK);                          // the box that tells
    {
        const test::ActingAsUser user(test::kUserId, {});
        ASSERT_TRUE(user.Ok());
        EXPECT_FALSE(test::PrintOnPaper(report, {folder + "/report.pdf"}));
    }
    test::RunPendingEvents();

    ASSERT_EQ(script.messages.size(), 1u);
    ExpectReadable(script.messages[0], ReasonsIn(GetParam()).denied);
    EXPECT_TRUE(test::FolderEntries(folder).empty());
}

INSTANTIATE_TEST_SUITE_P(Languages, ReportPrintFailureTest,
                         ::testing::Values(kLangJapanese, kLangChinese), test::GuiLanguageName);

} // namespace
} // namespace qv
