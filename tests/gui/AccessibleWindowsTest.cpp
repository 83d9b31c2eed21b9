// The windows as a screen reader sees them, in each language: every control
// a person sees is in the accessibility tree with a name, and each field is
// named by its own label. Runs beside an accessibility bus of its own
// (tests/gui/with_at_bus.sh); the walk itself is tests/gui/accessible_walk.py.
#include <gtest/gtest.h>

#include <cstdlib>
#include <wx/aui/framemanager.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/listbox.h>

#include "app/MainFrame.h"
#include "app/SettingsTree.h"
#include "app/SplashWindow.h"
#include "app/core/ProgramFolder.h"
#include "document/MessageType.h"
#include "document/QuorvelDoc.h"
#include "document/Records.h"
#include "editors/config/ConfigSetDlg.h"
#include "editors/devices/DeviceEditDlg.h"
#include "editors/triggers/TriggerEditDlg.h"
#include "editors/wizard/WizardDlg.h"
#include "editors/wizard/WizardPages.h"
#include "online/ConnectionDlg.h"
#include "tests/gui/PumpUntil.h"
#include "tests/gui/ReaderFixture.h"
#include "tests/gui/ReaderWalk.h"
#include "ui/MessageBox.h"
#include "ui/Messages.h"
#include "view/QuorvelView.h"

namespace qv {
namespace {

class AccessibleWindowsTest : public test::ReaderFixture {
protected:
    void ExpectHeard(wxTopLevelWindow* top, const std::string& what,
                     std::vector<std::string> extra = {}) {
        const test::ReaderRun walk = test::WalkForReader(top, extra);
        EXPECT_EQ(walk.status, 0) << what << " in language " << GetParam() << ":\n" << walk.report;
    }
};

TEST_P(AccessibleWindowsTest, TriggerEditorOfEveryKind) {
    CTrigSetDlg editor(app.MainFrame(), Doc(), 0);
    editor.Show();
    for (int kind = kTriggerNone; kind <= kTriggerCombination; ++kind) {
        test::Choose(editor.KindBox, kind);
        ExpectHeard(&editor, "the trigger editor, kind " + std::to_string(kind));
    }
    editor.Hide();
}

TEST_P(AccessibleWindowsTest, DeviceEditorOfEveryType) {
    test::FakeListPage page(Doc().Blocks().devices);
    auto editor = Open(page, 0);
    // The PLC type (entry 0) has a page for contacts and one for registers.
    const std::pair<int, int> pages[] = {{0, 0}, {0, 1}, {1, 0}, {2, 0}, {3, 0}};
    for (auto [type, kind] : pages) {
        test::Choose(editor->TypeBox, type);
        if (type == 0)
            test::Choose(editor->KindBox, kind);
        ExpectHeard(editor.get(), "the device editor, type " + std::to_string(type) + " kind " +
                                      std::to_string(kind));
    }
    editor->Hide();
}

TEST_P(AccessibleWindowsTest, SettingsWizardEveryPage) {
    CWizardDlg wizard(Doc(), kWizardOnOpenDocument, app.MainFrame());
    wizard.Show();
    for (int page = 0; page < 4; ++page) {
        ASSERT_EQ(wizard.PageIndex(), page);
        ExpectHeard(&wizard, "the settings wizard, page " + std::to_string(page));
        // What each page needs before Next leaves it.
        if (auto* file = dynamic_cast<CWizardFileDlg*>(wizard.Page()))
            file->NameEdit->SetValue("Line1");
        if (auto* device = dynamic_cast<CWizardDeviceDlg*>(wizard.Page())) {
            device->NameEdit->SetValue("Meter 1");
            test::Click(device, device->PresetButton->GetId());
        }
        if (page < 3)
            wizard.OnNext();
    }
    wizard.Hide();
}

TEST_P(AccessibleWindowsTest, ConnectionDialog) {
    CConnectionDlg dlg(app.MainFrame(), ConnectionAction::Read, Doc());
    dlg.Show();
    ExpectHeard(&dlg, "the connection dialog");
    dlg.Hide();
}

TEST_P(AccessibleWindowsTest, SystemSettingsEveryCategory) {
    CConfigSetDlg dlg(app.MainFrame(), Doc());
    dlg.Show();
    for (int category = kCategoryFile; category < kCategoryCount; ++category) {
        dlg.CategoryList->SetSelection(category);
        dlg.OnSelchangeCategory();
        ExpectHeard(&dlg, "system settings, category " + std::to_string(category));
    }
    dlg.Hide();
}

TEST_P(AccessibleWindowsTest, MessageBoxIsReadAsAnAlertWithItsQuestion) {
    const wxString question = Res(20380);
    auto box = BuildMessageBox(kMbYesNoCancel | kMbIconQuestion, question);
    box->Show();
    ExpectHeard(box.get(), "the message box", {"--alert", question.utf8_string()});
    box->Hide();
}

// The settings tree is the toolkit's own tree view, named by its pane.
TEST_P(AccessibleWindowsTest, SettingsTreeIsATreeNamedByItsPane) {
    CMainFrame& frame = *app.MainFrame();
    // The caption the pane shows, in the language the window was made in.
    wxAuiManager* panes = wxAuiManager::GetManager(&frame.TreePane());
    ASSERT_NE(panes, nullptr);
    const wxString caption = panes->GetPane(&frame.TreePane()).caption;
    ExpectHeard(&frame, "the main window's settings tree",
                {"--only-expect", "--expect", "tree table", caption.utf8_string()});
}

// The main window with each page the settings tree shows, most of them a
// list: named, with its header, rows and check boxes.
TEST_P(AccessibleWindowsTest, MainWindowWithEveryPage) {
    CMainFrame& frame = *app.MainFrame();
    const int pages[] = {kPageUnitName,       kPageLogFiles,       kPageSystemHistory,
                         kPageTriggerHistory, kPageDeviceOverview, kPageDeviceList + 1,
                         kPageDataSets,       kPageMailSend};
    for (int page : pages) {
        frame.View().SelectTreeItem(page);
        test::RunPendingEvents();
        ExpectHeard(&frame, "the main window, page " + std::to_string(page));
    }
}

// The splash is named by the program: a reader finds a shown window of the
// program's by that name (else it would speak a nameless frame).
TEST_P(AccessibleWindowsTest, SplashIsNamedByTheProgram) {
    CSplashWnd* splash = CSplashWnd::Show(ProgramFolder(), "Hana Yamada", "Zorvek Control", 60000);
    ASSERT_NE(splash, nullptr);
    ASSERT_TRUE(test::AwaitShown(splash));
    const std::string out = "/tmp/qv-a11y-splash-" + std::to_string(getpid()) + ".txt";
    const test::ReaderRun walk = test::AwaitReaderScript(
        test::StartReaderScript(test::ReaderScript("accessible_walk.py"),
                                {std::to_string(getpid()), kProductName}, out),
        out);
    EXPECT_EQ(walk.status, 0) << walk.report;
    splash->Close(true);
    EXPECT_TRUE(test::PumpUntil([] { return !CSplashWnd::Showing(); }));
}

INSTANTIATE_TEST_SUITE_P(Languages, AccessibleWindowsTest, ::testing::ValuesIn(test::kGuiLanguages),
                         test::GuiLanguageName);

} // namespace
} // namespace qv
