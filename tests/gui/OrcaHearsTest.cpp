// What Orca itself speaks on a short road by keys: the port numbers tabbed
// through, a refused character, a wait box. Orca runs beside the test with its speech off, and
// every line it would speak is read from its debug output (tests/gui/with_orca.sh).
// Also Tab into a list, and a disabled command's key tip.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <wx/listbox.h>
#include <wx/textctrl.h>

#include <gtk/gtk.h>

#include "app/MainFrame.h"
#include "app/SettingsTree.h"
#include "document/CommandIds.h"
#include "document/MessageType.h"
#include "editors/config/ConfigPortDlg.h"
#include "editors/config/ConfigSetDlg.h"
#include "editors/devices/DeviceEditDlg.h"
#include "editors/devices/DeviceEditorModel.h"
#include "editors/mail/MailSendDlg.h"
#include "tests/gui/DisplayInput.h"
#include "tests/gui/OrcaHears.h"
#include "tests/gui/PumpUntil.h"
#include "tests/gui/RibbonTips.h"
#include "ui/Messages.h"
#include "ui/WaitDlg.h"

namespace qv {
namespace {

constexpr unsigned kStrPortLabelFirst = 46100;
constexpr unsigned kReading = 20317;
constexpr unsigned kStrTipUnavailable = 47900;     // "%s (unavailable)"
constexpr unsigned kStrCommandUnavailable = 47901; // "%s is unavailable now."

class OrcaHearsTest : public test::OrcaFixture {};

TEST_P(OrcaHearsTest, TheRoadByKeys) {
    test::DisplayInput input;
    {
        // Each port number by Tab: its name with its value.
        CConfigSetDlg dlg(app.MainFrame(), Doc());
        dlg.Show();
        dlg.CategoryList->SetSelection(kCategoryPort);
        dlg.OnSelchangeCategory();
        ASSERT_TRUE(test::ActivateWindow(&dlg));
        auto* pane = dynamic_cast<CConfigPortDlg*>(dlg.Pane);
        ASSERT_NE(pane, nullptr);
        wxTextCtrl* first = pane->NumberEdits[0];
        input.MouseMove(first->GetScreenRect().GetPosition() + first->GetSize() / 2);
        input.MouseClick();
        ASSERT_TRUE(test::PumpUntil([&] { return wxWindow::FindFocus() == first; }));
        for (size_t i = 1; i < 4; ++i) {
            Listen();
            input.Char(WXK_TAB);
            ASSERT_TRUE(
                test::PumpUntil([&] { return wxWindow::FindFocus() == pane->NumberEdits[i]; }));
            const std::string name =
                test::SpokenName(Res(kStrPortLabelFirst + static_cast<unsigned>(i)));
            EXPECT_TRUE(AwaitSpoken(name)) << "field " << i << " unnamed; Orca said:\n"
                                           << SpokenText();
        }
        dlg.Hide();
    }
    {
        // A refused character: the balloon is spoken, the keys stay.
        test::FakeListPage page(Doc().Blocks().devices);
        auto editor = Open(page, 0);
        // Orca hears the field first, by its name, so that what follows is the refusal's.
        Listen();
        ASSERT_TRUE(test::FocusControl(editor->NameEdit));
        const char* field =
            atk_object_get_name(gtk_widget_get_accessible(editor->NameEdit->GetHandle()));
        ASSERT_TRUE(field && *field);
        ASSERT_TRUE(AwaitSpoken(field)) << "Orca said:\n" << SpokenText();
        Listen();
        input.Text(",");
        ASSERT_TRUE(
            test::PumpUntil([&] { return editor->LastBalloon == kMsgDeviceNameCharacter; }));
        const std::string refusal = Res(kMsgDeviceNameCharacter).utf8_string().substr(0, 20);
        EXPECT_TRUE(AwaitSpoken(refusal)) << "the refusal unheard; Orca said:\n" << SpokenText();
        // Once Orca has told the next control, the refusal was said once.
        wxWindow* before = wxWindow::FindFocus();
        input.Char(WXK_TAB);
        ASSERT_TRUE(test::PumpUntil([&] { return wxWindow::FindFocus() != before; }));
        GtkWidget* next = gtk_window_get_focus(GTK_WINDOW(editor->GetHandle()));
        const char* nextName = next ? atk_object_get_name(gtk_widget_get_accessible(next)) : "";
        if (nextName && *nextName) {
            EXPECT_TRUE(AwaitSpoken(nextName)) << "Orca said:\n" << SpokenText();
        }
        const int times = TimesSpoken(refusal);
        EXPECT_EQ(times, 1) << "the balloon's text said " << times << " times; Orca said:\n"
                            << SpokenText();
        editor->Hide();
    }
    {
        // The wait box: what is under way, as it opens.
        ASSERT_TRUE(test::ActivateWindow(app.MainFrame()));
        Listen();
        CWaitProgress sink(app.MainFrame());
        sink.Begin(kReading, 100);
        const std::string message = Res(kReading).utf8_string();
        EXPECT_TRUE(test::PumpUntil(
            [&] {
                sink.PumpAndCancelled();
                for (const std::string& line : Spoken())
                    if (line.find(message.substr(0, 20)) != std::string::npos)
                        return true;
                return false;
            },
            test::kHeardWithinMs))
            << "the wait box's text unheard; Orca said:\n"
            << SpokenText();
        sink.End();
    }
    {
        // Tab into a list: the list and its table once at most, then its row.
        CMailSendDlg dlg(0, Doc(), app.MainFrame());
        dlg.Show();
        ASSERT_TRUE(test::ActivateWindow(&dlg));
        ASSERT_TRUE(test::FocusControl(dlg.RecipientList));
        input.KeyDown(WXK_SHIFT);
        input.Char(WXK_TAB);
        input.KeyUp(WXK_SHIFT);
        ASSERT_TRUE(test::PumpUntil([&] { return wxWindow::FindFocus() != dlg.RecipientList; }));
        ASSERT_TRUE(AwaitSpoken(".")) << "Shift+Tab unheard";
        Listen();
        input.Char(WXK_TAB);
        ASSERT_TRUE(AwaitSpoken(dlg.RecipientList->GetItemText(0, 1).utf8_string()))
            << "the list's row unheard; Orca said:\n"
            << SpokenText();
        // What Tab brought is all heard once the next key's row is.
        input.Char(WXK_DOWN);
        ASSERT_TRUE(AwaitSpoken(dlg.RecipientList->GetItemText(1, 1).utf8_string()))
            << "Down unheard; Orca said:\n"
            << SpokenText();
        // The table's size once at most: Orca leaves it out where the row
        // takes the keys before it has spoken of the table, as on an idle
        // machine.
        EXPECT_LE(TimesSpoken("table with"), 1) << "Orca said:\n" << SpokenText();
        dlg.Hide();
    }
    {
        // A disabled command (Paste, nothing copied): its tip is heard as
        // unavailable, and so is its letter when typed.
        CMainFrame& frame = *app.MainFrame();
        const test::TipPlace paste = test::CommandTip(cmd::kEditPaste);
        ASSERT_FALSE(paste.keys.empty());
        ASSERT_FALSE(frame.StateOf(cmd::kEditPaste).enabled);
        ASSERT_TRUE(test::FocusControl(frame.TreePane().Tree()));
        const wxString label = Res(test::CommandOf(cmd::kEditPaste).label);
        Listen();
        input.KeyDown(WXK_ALT);
        input.KeyUp(WXK_ALT);
        // As a person does, the category's letter once the tips are heard.
        ASSERT_TRUE(AwaitSpoken("page tab")) << "Alt unheard; Orca said:\n" << SpokenText();
        Listen();
        test::TypeTip(input, test::CategoryKeys(paste.category));
        EXPECT_TRUE(AwaitSpoken(wxString::Format(Res(kStrTipUnavailable), label).utf8_string()))
            << "the disabled command's tip unheard; Orca said:\n"
            << SpokenText();
        Listen();
        test::TypeTip(input, paste.keys);
        EXPECT_TRUE(AwaitSpoken(wxString::Format(Res(kStrCommandUnavailable), label).utf8_string()))
            << "the disabled command's letter unheard; Orca said:\n"
            << SpokenText();
        input.Char(WXK_ESCAPE);
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, OrcaHearsTest, ::testing::Values(test::kGuiLanguages[0]),
                         test::GuiLanguageName);

} // namespace
} // namespace qv
