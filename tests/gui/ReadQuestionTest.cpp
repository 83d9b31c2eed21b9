// "Read from unit" replaces the settings: with unsaved changes it asks the
// save question first, before the connection dialog. Cancel reads nothing,
// No reads over the changes, Yes saves them first, and a save that does not
// happen reads nothing. The answers are given through the display.
#include <gtest/gtest.h>

#include <functional>
#include <wx/filedlg.h>

#include "app/MainFrame.h"
#include "document/CommandIds.h"
#include "online/ConnectionModel.h"
#include "tests/core/DocFixtures.h"
#include "tests/gui/SimulatedUnit.h"
#include "ui/FileDialogs.h"
#include "ui/Messages.h"
#include "view/QuorvelView.h"

namespace qv {
namespace {

constexpr unsigned kStrSaveChanges = 20380;

class ReadQuestionTest : public test::SimulatedUnitTest {
protected:
    void TearDown() override {
        SetFileDialogAnswer(nullptr);
        if (app.Document())
            app.Document()->TakeSnapshot(kSnapshotSaved); // leave without the question
        test::SimulatedUnitTest::TearDown();
    }
};

TEST_F(ReadQuestionTest, UnsavedChangesAreAskedAboutBeforeTheConnectionDialog) {
    StartUnit();
    if (HasFatalFailure())
        return;
    struct Case {
        const char* what;
        bool untitled;
        std::function<void(test::DialogScript&)> answer; // to the save question
        const char* saveAs; // what the Save As dialog returns; null: it does not open
        bool read;          // the connection dialog opened and the read took place
        const char* saved;  // the file the changes went to, or null
    };
    const Case cases[] = {
        {"Escape cancels", false, [](test::DialogScript& s) { s.ThenPress(WXK_ESCAPE); }, nullptr,
         false, nullptr},
        {"the close box cancels", false, [](test::DialogScript& s) { s.ThenCloseBox(); }, nullptr,
         false, nullptr},
        {"No reads over the changes", false,
         [](test::DialogScript& s) { s.ThenClickOnScreen(wxID_NO); }, nullptr, true, nullptr},
        {"Enter saves to the file, then reads", false,
         [](test::DialogScript& s) { s.ThenPress(WXK_RETURN); }, nullptr, true, "a.qv"},
        {"Yes with Save As cancelled reads nothing", true,
         [](test::DialogScript& s) { s.ThenClickOnScreen(wxID_YES); }, "", false, nullptr},
        {"Yes saves the untitled settings as a new file, then reads", true,
         [](test::DialogScript& s) { s.ThenPress(WXK_RETURN); }, "b", true, "b.qv"},
        {"Yes with a save that fails reads nothing", true,
         [](test::DialogScript& s) {
             s.ThenPress(WXK_RETURN);
             s.ThenPress(WXK_RETURN); // the failure
         },
         "no/such/folder/c", false, nullptr},
    };
    CQuorvelDoc& doc = *app.Document();
    CMainFrame& frame = *app.MainFrame();
    const std::string file = dir + "/a.qv";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Changed settings of a.qv, or of no file yet.
        doc.SetDefaultSettings();
        ASSERT_EQ(doc.SaveSettingsFile(file), 0);
        if (c.untitled)
            doc.SetPathName("", false);
        doc.Blocks().unit.SetU8(1, 'x');
        const std::vector<uint8_t> fileBefore = test::ReadBytes(file);
        int fileDialogs = 0;
        SetFileDialogAnswer([&](const wxFileDialog&) {
            ++fileDialogs;
            return c.saveAs && *c.saveAs ? dir + "/" + c.saveAs : std::string();
        });

        const wxString question = wxString::Format(Res(kStrSaveChanges), DocumentFileName(doc));
        test::DialogScript script;
        c.answer(script);
        if (c.read) {
            script.ThenClickOnScreen(wxID_OK); // the connection dialog
            script.ThenPress(WXK_RETURN);      // the read is done
        }
        frame.RunCommand(cmd::kReadFromUnit);

        EXPECT_EQ(script.Pending(), 0u);
        ASSERT_FALSE(script.messages.empty());
        EXPECT_EQ(wxString::FromUTF8(script.messages[0]), question)
            << "the save question comes first";
        EXPECT_EQ(script.defaults[0], wxID_YES);
        EXPECT_EQ(fileDialogs, c.saveAs ? 1 : 0);
        EXPECT_FALSE(doc.IsUnmodified());
        if (c.read) {
            EXPECT_EQ(wxString::FromUTF8(script.messages.back()), Res(kMsgReadDone));
            EXPECT_EQ(Blocks(doc), Blocks(unitDoc));
        } else {
            EXPECT_EQ(doc.Blocks().unit.U8(1), 'x') << "the changes stay";
            EXPECT_NE(Blocks(doc), Blocks(unitDoc));
        }
        if (c.saved) {
            EXPECT_EQ(test::ReadBytes(dir + "/" + c.saved).at(65), 'x');
            EXPECT_EQ(doc.PathName(), dir + "/" + c.saved);
        } else {
            EXPECT_EQ(test::ReadBytes(file), fileBefore);
        }
    }
}

} // namespace
} // namespace qv
