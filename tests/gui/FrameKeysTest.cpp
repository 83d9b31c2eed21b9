// A page with more controls than letters gives each framed group one access
// key on its title. Alt with that key, pressed on the display from a field
// elsewhere in the window, takes the keys to the group's first control (an
// option group's chosen option); the field left keeps its text.
#include <gtest/gtest.h>

#include <gtk/gtk.h>
#include <string>
#include <vector>
#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>

#include "app/MainFrame.h"
#include "app/QuorvelApp.h"
#include "app/core/LanguageProfile.h"
#include "document/QuorvelDoc.h"
#include "editors/config/ConfigFileDlg.h"
#include "editors/config/ConfigSetDlg.h"
#include "editors/triggers/DateTriggerModel.h"
#include "editors/triggers/DateTriggerPage.h"
#include "editors/triggers/TriggerEditDlg.h"
#include "tests/gui/DisplayInput.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/PumpUntil.h"

namespace qv {
namespace {

// The key the toolkit gives the frame's title; 0 for none.
int FrameKey(wxWindow* frame) {
    // Only a wxStaticBox is asked: any other window gets a null widget and so key 0. Its native
    // handle must also be a GtkFrame before its title label is read.
    GtkWidget* widget = wxDynamicCast(frame, wxStaticBox) ? frame->GetHandle() : nullptr;
    GtkWidget* title =
        widget && GTK_IS_FRAME(widget) ? gtk_frame_get_label_widget(GTK_FRAME(widget)) : nullptr;
    if (!title || !GTK_IS_LABEL(title))
        return 0;
    // The mnemonic keyval is lowered before it becomes a code point, so a title keyed on "W" gives
    // 'w', the character that Char sends with Alt.
    const guint32 c =
        gdk_keyval_to_unicode(gdk_keyval_to_lower(gtk_label_get_mnemonic_keyval(GTK_LABEL(title))));
    // Only printable ASCII above space counts. Space, control codes and any non-ASCII letter all
    // give 0, which callers treat as no key.
    return c > 0x20 && c < 0x7F ? static_cast<int>(c) : 0;
}

// Counts the keyed frames among shown, non-top-level descendants, searching inside each child as
// well, so nested groups each add one. Windows that open on their own are skipped.
int CountKeyedFrames(wxWindow* window) {
    int count = 0;
    for (wxWindow* w : window->GetChildren())
        if (!w->IsTopLevel() && w->IsShownOnScreen())
            count += (FrameKey(w) != 0) + CountKeyedFrames(w);
    return count;
}

// A group by the control its key must reach.
struct Group {
    // Used only in failure messages.
    const char* name;
    wxWindow* first;
};

// Empty for any control that is not a text field, so a check box as start compares two empty
// strings.
std::string TextOf(wxWindow* w) {
    auto* edit = wxDynamicCast(w, wxTextCtrl);
    return edit ? edit->GetValue().utf8_string() : std::string();
}

// The count check runs first, so the list must name every keyed frame on screen. Then for each
// group the keys go back to start, Alt plus the frame's key is pressed, and the focus must land on
// first while start keeps its text.
void ExpectFrameKeysReach(wxTopLevelWindow* top, wxWindow* start, const std::vector<Group>& groups,
                          const std::string& where) {
    ASSERT_TRUE(test::AwaitShown(top)) << where;
    ASSERT_TRUE(test::ActivateWindow(top)) << where;
    // Every keyed frame of the window is walked.
    EXPECT_EQ(CountKeyedFrames(top), static_cast<int>(groups.size())) << where;
    test::DisplayInput input;
    for (const Group& group : groups) {
        const std::string step = where + ", " + group.name;
        // The frame is taken as first's direct parent, so each listed control must be created
        // inside its wxStaticBox.
        const int key = FrameKey(group.first->GetParent());
        ASSERT_NE(key, 0) << step << ": the group's frame has no key";
        // Refocusing before each press makes every key come from the same field, whatever the
        // previous group left focused.
        ASSERT_TRUE(test::FocusControl(start)) << step;
        const std::string before = TextOf(start);
        input.Char(key, wxMOD_ALT);
        test::AwaitInputHandled();
        EXPECT_TRUE(test::AwaitAfterInput([&] { return test::FocusedControl(top) == group.first; }))
            << step << ": Alt+" << static_cast<char>(key) << " left the keys elsewhere";
        EXPECT_EQ(TextOf(start), before) << step;
    }
}

class FrameKeysTest : public test::StartedProgramTest, public ::testing::WithParamInterface<int> {
protected:
    std::string Where(const char* window) const {
        return std::string(window) + " in " + LanguageRegistryName(GetParam());
    }
    // The document's state is snapshotted as saved before the base teardown, after whatever the
    // test changed in it, such as the trigger below.
    void TearDown() override {
        app.Document()->TakeSnapshot(kSnapshotSaved);
        StartedProgramTest::TearDown();
    }
};

TEST_P(FrameKeysTest, WeekdaysOfAWeeklyDateTrigger) {
    test::ScopedGuiLanguage language(GetParam());
    // Trigger 1 is made a weekly date trigger before the dialog opens; the cast that follows
    // checks that the dialog built the date page.
    TriggerRecord& weekly = app.Document()->Blocks().triggers[1];
    weekly.SetU8(trig::kKind, kTriggerDate);
    weekly.SetU8(trig::kDateRepeat, kRepeatEveryWeek);
    CTrigSetDlg edit(app.MainFrame(), *app.Document(), 1);
    edit.Show();
    auto* page = dynamic_cast<CTrigDateDlg*>(edit.Page);
    ASSERT_NE(page, nullptr);
    // A single group, so the weekdays frame must be the only keyed frame the dialog shows.
    ExpectFrameKeysReach(&edit, edit.NameEdit, {{"the weekdays", page->WeekdayBox[0]}},
                         Where("date trigger"));
    edit.Hide();
}

TEST_P(FrameKeysTest, GroupsOfTheLogFileOptions) {
    test::ScopedGuiLanguage language(GetParam());
    CConfigSetDlg dlg(app.MainFrame(), *app.Document());
    dlg.Show();
    // Pane is the log-file page only when the dialog opens on the file category.
    ASSERT_EQ(dlg.CurrentCategory, kCategoryFile);
    auto* file = dynamic_cast<CConfigFileDlg*>(dlg.Pane);
    ASSERT_NE(file, nullptr);
    // Two groups with their second option chosen: the key enters at it.
    file->SeparatorRadio[1]->SetValue(true);
    file->LineEndRadio[1]->SetValue(true);
    file->DateOrderRadio[0]->SetValue(true);
    file->StorageRadio[0]->SetValue(true);
    file->WhenFullRadio[0]->SetValue(true);
    ExpectFrameKeysReach(&dlg, file->TriggerHistoryCheck,
                         {{"the contents", file->TitleRowCheck},
                          {"the separator", file->SeparatorRadio[1]},
                          {"the date format", file->DateOrderRadio[0]},
                          {"the line end", file->LineEndRadio[1]},
                          {"the storage", file->StorageRadio[0]},
                          {"when full", file->WhenFullRadio[0]},
                          {"the file name", file->NameChecks[0]}},
                         Where("log-file options"));
    dlg.Hide();
}

// Every test runs once for each entry of kGuiLanguages. The key is read from the frame in each
// run, so no letter is fixed in the test.
INSTANTIATE_TEST_SUITE_P(Languages, FrameKeysTest, ::testing::ValuesIn(test::kGuiLanguages),
                         test::GuiLanguageName);

} // namespace
} // namespace qv
