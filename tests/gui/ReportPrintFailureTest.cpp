// A print job that fails (here GTK's file printer cannot write its file) is
// told once, in one message box of the program in the user's language, with
// the toolkit's reason in it; no box of wxWidgets' own comes with it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>
#include <wx/log.h>

#include "app/core/LanguageProfile.h"
#include "document/QuorvelDoc.h"
#include "tests/core/DocFixtures.h"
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

class ReportPrintFailureTest : public ::testing::TestWithParam<int> {
protected:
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
    // The reason: GTK's, naming the file it could not write.
    EXPECT_NE(message.Find("report.pdf"), wxNOT_FOUND) << script.messages[0];
    EXPECT_TRUE(log.errors.empty()) << log.errors.front();
}

INSTANTIATE_TEST_SUITE_P(Languages, ReportPrintFailureTest,
                         ::testing::Values(kLangJapanese, kLangChinese), test::GuiLanguageName);

} // namespace
} // namespace qv
