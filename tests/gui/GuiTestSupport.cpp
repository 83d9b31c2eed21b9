/*
 * Helpers for GUI tests: starting the program on a fresh profile and settings file, answering
 * modal dialogs from a script, draining the event loop, switching the active string table and
 * toolkit language, and checking that laid-out windows and lists show their texts whole. wxWidgets
 * calls DialogScript::Enter for each modal dialog. Enter records what the dialog is and then runs
 * the next queued answer. Every Then* answer returns wxID_NONE and uses CallAfter to defer its
 * input until the dialog's own modal loop dispatches it. StartedProgramTest prepares the folder
 * and settings file before StartUp, and takes windows down before it removes the folder. The
 * Expect* checks walk the window tree and report through gtest EXPECT macros, so one failure does
 * not stop the rest.
 */
#include "tests/gui/GuiTestSupport.h"

#include "tests/gui/DisplayInput.h"
#include <vector>
#include <wx/bookctrl.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/evtloop.h>
#include <wx/radiobut.h>
#include <wx/renderer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <gtk/gtk.h>

#include "app/MainFrame.h"
#include "app/core/LanguageProfile.h"
#include "app/core/ToolkitLanguage.h"
#include "document/QuorvelDoc.h"
#include "document/StringTable.h"
#include "tests/OwnFolders.h"
#include "tests/gui/PumpUntil.h"
#include "tests/gui/UserInput.h"
#include "ui/FocusReturn.h"
#include "ui/MessageBox.h"
#include "ui/Messages.h"
#include "ui/ReportList.h"
#include "ui/StdButtons.h"
#include "ui/WxProfileStore.h"

namespace qv::test {

// Acts only when the process has a folder of its own. The result of std::remove is ignored, so a
// profile that does not exist yet is not an error.
void RemoveOwnProfile() {
    if (!OwnFolder().empty())
        std::remove(OwnProfilePath().c_str());
}

void StartedProgramTest::SetUp() {
    // A test that sets startLanguage to 0 or more gets a prepared language start. The default of
    // -1 takes this else branch, which gives a first-run profile.
    if (startLanguage >= 0) {
        dir = PrepareStartInLanguage(startLanguage);
    } else {
        // mkdtemp rewrites the XXXXXX in place, so the template must be a writable array and not a
        // string literal.
        char tmpl[] = "/tmp/qvgui.XXXXXX";
        dir = mkdtemp(tmpl);
        RemoveOwnProfile();
        CQuorvelDoc doc(932);
        // The settings file must exist before StartUp, which is handed its path as the command
        // line.
        ASSERT_EQ(doc.SaveSettingsFile(dir + "/a.qv"), 0);
    }
    // An empty script: any dialog that opens during start-up finds no answer, so Enter adds a
    // failure and ends that dialog with wxID_CANCEL instead of waiting for a user.
    DialogScript none;
    ASSERT_TRUE(app.StartUp({dir + "/a.qv"}));
    ASSERT_NE(app.MainFrame(), nullptr);
    ASSERT_TRUE(AwaitShown(app.MainFrame()));
}

std::string PrepareStartInLanguage(int language) {
    RemoveOwnProfile();
    {
        // The braces end the store's life before the temporary folder and settings file are made.
        WxProfileStore profile(WxProfileStore::DefaultPath());
        GetLanguage(profile); // the first-run values
        SetLanguage(profile, language);
    }
    char tmpl[] = "/tmp/qvlang.XXXXXX";
    const std::string dir = mkdtemp(tmpl);
    EXPECT_EQ(CQuorvelDoc(932).SaveSettingsFile(dir + "/a.qv"), 0);
    return dir;
}

// The order matters: the frame is force-closed (Close(true)), the app is reset, and pending events
// run before the folder goes, so nothing still open uses the test's files.
void StartedProgramTest::TearDown() {
    if (app.MainFrame())
        app.MainFrame()->Close(true);
    app.Reset();
    RunPendingEvents();
    RemoveTree(dir);
}

void RemoveTree(const std::string& path) {
    // The error_code overload keeps remove_all from throwing; a path that does not exist is
    // quietly ignored.
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

void DialogScript::ThenClick(int buttonId) {
    Then([buttonId](wxDialog* dialog) {
        // Deferred so it runs inside the dialog's modal loop once the dialog is showing. The click
        // goes as a wxEVT_BUTTON straight to the button's handler, not through the display, so the
        // button's own handlers decide how the dialog ends.
        dialog->CallAfter([dialog, buttonId] {
            wxWindow* button = dialog->FindWindow(buttonId);
            if (!button) {
                ADD_FAILURE() << "no control " << buttonId << " in the dialog";
                // Ending the dialog here keeps the modal call from waiting forever for a click
                // that cannot come.
                dialog->EndModal(wxID_CANCEL);
                return;
            }
            wxCommandEvent click(wxEVT_BUTTON, buttonId);
            click.SetEventObject(button);
            button->GetEventHandler()->ProcessEvent(click);
        });
        return wxID_NONE;
    });
}

namespace {

// Handled by the dialog's own loop: an EndModal under another active loop
// would not end it.
void AwaitEndedByInput(wxDialog* dialog, const std::string& input) {
    Settling settling;
    // The loop stops when the dialog is no longer modal, when kWaitMs has passed, or when Settled
    // reports calm. Settled is given the time left, capped at 2000 ms; for example, with 1500 ms
    // of kWaitMs left it gets 1500, not 2000.
    while (dialog->IsModal() && settling.Elapsed() < kWaitMs &&
           !settling.Settled(std::min(kWaitMs - settling.Elapsed(), 2000L))) {
        settling.Round(AwaitInputHandled);
        RestUntilEvent();
    }
    // A dialog still modal after the wait is failed and ended, so the test moves on.
    if (dialog->IsModal()) {
        ADD_FAILURE() << input << " did not end the dialog";
        dialog->EndModal(wxID_CANCEL);
    }
}

} // namespace

void DialogScript::ThenPress(int key) {
    Then([this, key](wxDialog* dialog) {
        // The deferred call captures `this`, so the script must still exist when the dialog's loop
        // runs it.
        dialog->CallAfter([this, dialog, key] {
            wxWindow* focus = nullptr;
            const bool ready = ActivateWindow(dialog) && PumpUntil([&] {
                                   focus = FocusedControl(dialog);
                                   return focus != nullptr;
                               });
            if (!ready) {
                ADD_FAILURE() << "the dialog never took the focus";
                dialog->EndModal(wxID_CANCEL);
                return;
            }
            // The focused control is recorded before the key goes out, so a test can check which
            // control had the keys.
            focused.push_back(focus->GetId());
            test::DisplayInput().Char(key);
            AwaitEndedByInput(dialog, "key " + std::to_string(key));
        });
        return wxID_NONE;
    });
}

void DialogScript::ThenClickOnScreen(int buttonId) {
    Then([buttonId](wxDialog* dialog) {
        dialog->CallAfter([dialog, buttonId] {
            wxWindow* button = dialog->FindWindow(buttonId);
            // Both the button and an active dialog are needed, because the click is a real pointer
            // event through the display.
            if (!button || !ActivateWindow(dialog)) {
                ADD_FAILURE() << "no button " << buttonId << " on a shown dialog";
                dialog->EndModal(wxID_CANCEL);
                return;
            }
            ClickInto(button);
            AwaitEndedByInput(dialog, "a click on button " + std::to_string(buttonId));
        });
        return wxID_NONE;
    });
}

void DialogScript::ThenCloseBox() {
    Then([](wxDialog* dialog) {
        dialog->CallAfter([dialog] {
            if (!AwaitShown(dialog))
                ADD_FAILURE() << "the dialog was never shown";
            // Close sends the same close event as the title bar's close box, and it is handled
            // before Close returns, so the IsModal check right after sees the result.
            dialog->Close();
            if (dialog->IsModal()) {
                ADD_FAILURE() << "the close box did not end the dialog";
                dialog->EndModal(wxID_CANCEL);
            }
        });
        return wxID_NONE;
    });
}

int DialogScript::Enter(wxDialog* dialog) {
    // Every dialog is recorded before the answer queue is looked at, so an unexpected dialog is
    // listed too. Only message dialogs add to messages and icons, so those two can be shorter than
    // seen, while defaults gets one entry per dialog.
    seen.push_back(wxString(dialog->GetClassInfo()->GetClassName()).utf8_string());
    if (auto* box = dynamic_cast<wxMessageDialogBase*>(dialog)) {
        messages.push_back(box->GetMessage().utf8_string());
        // wxICON_MASK keeps only the icon bits of the style.
        icons.push_back(box->GetMessageDialogStyle() & wxICON_MASK);
    }
    wxWindow* answer = dialog->GetDefaultItem();
    defaults.push_back(answer ? answer->GetId() : static_cast<int>(wxID_NONE));
    if (answers_.empty()) {
        ADD_FAILURE() << "an unexpected dialog opened: " << seen.back();
        return wxID_CANCEL;
    }
    // The answer is taken off the queue before it runs, so a dialog opened from inside it takes
    // the following answer.
    Answer next = std::move(answers_.front());
    answers_.pop_front();
    return next(dialog);
}

void RunPendingEvents() {
    // Five rounds, because handling one event or idle call can post more. Each round handles the
    // app's queued events, then what the active loop has pending, then idle time. Anything still
    // posted after the fifth round is left for later.
    for (int i = 0; i < 5; ++i) {
        wxTheApp->ProcessPendingEvents();
        if (wxEventLoopBase* loop = wxEventLoopBase::GetActive())
            while (loop->Pending())
                loop->Dispatch();
        wxTheApp->ProcessIdle();
    }
}

wxWindow* FocusedControl(wxTopLevelWindow* top) {
    return ControlWithKeysIn(top);
}

ScopedGuiLanguage::ScopedGuiLanguage() : ScopedGuiLanguage(kLangEnglish) {}

ScopedGuiLanguage::ScopedGuiLanguage(int language)
    : module_(LoadModuleBesideProgram(LanguageModuleName(language))) {
    EXPECT_TRUE(module_) << LanguageModuleName(language);
    SetActiveStringTable(module_.get());
    // The previous LANGUAGE is saved before SpeakToolkitLanguage changes it; the destructor
    // restores it, or passes null when none was set.
    if (const char* before = std::getenv("LANGUAGE"))
        toolkitBefore_ = before;
    SpeakToolkitLanguage(language);
}

ScopedGuiLanguage::~ScopedGuiLanguage() {
    SetActiveStringTable(nullptr);
    SetMessageLanguages(toolkitBefore_ ? toolkitBefore_->c_str() : nullptr);
}

// GuiLanguageName names each parameterised case by its language's registry name, so failures show
// the language rather than an index.
const int kGuiLanguages[3] = {kLangEnglish, kLangJapanese, kLangChinese};

std::string GuiLanguageName(const ::testing::TestParamInfo<int>& info) {
    return LanguageRegistryName(info.param);
}

namespace {

// Depth-first: each child is visited before its own children. `visit` is copied at every level, so
// the lambdas capture their counters by reference for the counts to add up.
template <class Visit> void ForEachDescendant(wxWindow* window, Visit visit) {
    for (wxWindow* child : window->GetChildren()) {
        visit(child);
        ForEachDescendant(child, visit);
    }
}

bool IsLabel(wxWindow* w) {
    // Buttons, check boxes, radio buttons and toggle buttons count as labels because they draw
    // their own text.
    return wxDynamicCast(w, wxStaticText) || wxDynamicCast(w, wxButton) ||
           wxDynamicCast(w, wxCheckBox) || wxDynamicCast(w, wxRadioButton) ||
           wxDynamicCast(w, wxToggleButton);
}

// A control whose text is one line: squeezed below its height it shows no
// text at all.
bool IsOneLineField(wxWindow* w) {
    if (wxDynamicCast(w, wxChoice) || wxDynamicCast(w, wxComboBox))
        return true;
    auto* text = wxDynamicCast(w, wxTextCtrl);
    return text && !text->IsMultiLine();
}

// Class name and label, used only in failure messages.
std::string Describe(wxWindow* w) {
    return wxString::Format("%s \"%s\"", w->GetClassInfo()->GetClassName(), w->GetLabel())
        .utf8_string();
}

// The size of the area in which the window shows its children. A frame (a
// static box) draws its label and border around an inner container of the
// toolkit's, and what lies past that container's edge is cut off, although
// it is inside the frame's own rectangle.
wxSize ChildArea(wxWindow* parent) {
    // Only a static box that has a native widget is measured by its GTK child. Otherwise the
    // client size is used, and so is a box without an inner child.
    if (wxDynamicCast(parent, wxStaticBox) && parent->GetHandle())
        if (GtkWidget* inner = gtk_bin_get_child(GTK_BIN(parent->GetHandle())))
            return wxSize(gtk_widget_get_allocated_width(inner),
                          gtk_widget_get_allocated_height(inner));
    return parent->GetClientSize();
}

} // namespace

void ExpectLabelsFit(wxWindow* top, const std::string& where) {
    int labels = 0;
    ForEachDescendant(top, [&](wxWindow* w) {
        // One-line fields are checked for height only and return early, so they never add to the
        // label count.
        if (IsOneLineField(w) && w->IsShownOnScreen()) {
            EXPECT_GE(w->GetSize().y, w->GetEffectiveMinSize().y)
                << where << ": " << Describe(w) << " is too low";
            return;
        }
        if (!IsLabel(w) || !w->IsShownOnScreen())
            return;
        ++labels;
        const wxSize size = w->GetSize();
        const wxSize best = w->GetBestSize();
        EXPECT_GE(size.x, best.x) << where << ": " << Describe(w) << " is too narrow";
        EXPECT_GE(size.y, best.y) << where << ": " << Describe(w) << " is too low";
    });
    // Guards against a check that passes because the walk found nothing. A window that holds only
    // one-line fields fails here.
    EXPECT_GT(labels, 0) << where << ": no label was checked";
    // No control reaches past the edge of the area its parent shows it in.
    ForEachDescendant(top, [&](wxWindow* w) {
        if (w->IsTopLevel() || !w->IsShownOnScreen())
            return;
        // A notebook places its pages itself, and a frame its status bar
        // below its client area.
        wxWindow* parent = w->GetParent();
        if (wxDynamicCast(parent, wxBookCtrlBase) || wxDynamicCast(w, wxStatusBar))
            return;
        // The area is a rectangle at 0,0, checked against the child's rectangle in its parent's
        // coordinates. For example, with a 200x100 area, a child at 150,10 sized 60x20 ends at
        // x=210 and fails.
        const wxRect area(ChildArea(parent));
        const wxRect rect = w->GetRect();
        EXPECT_TRUE(area.Contains(rect))
            << where << ": " << Describe(w) << " at " << rect.x << "," << rect.y << " size "
            << rect.width << "x" << rect.height << " is cut by the edge of " << Describe(parent)
            << " (" << area.width << "x" << area.height << ")";
    });
}

namespace {

// The header's own label of a column, which wxWidgets puts in a box of its
// own over the column's button.
GtkWidget* HeadingLabel(GtkTreeViewColumn* column) {
    // The column's widget may be the label itself or a box that holds it. In a box, the first
    // label child is taken, and null is returned when there is none.
    GtkWidget* widget = gtk_tree_view_column_get_widget(column);
    if (!widget || GTK_IS_LABEL(widget))
        return widget;
    GtkWidget* found = nullptr;
    if (GTK_IS_CONTAINER(widget)) {
        GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
        for (GList* c = children; c && !found; c = c->next)
            if (GTK_IS_LABEL(c->data))
                found = GTK_WIDGET(c->data);
        // g_list_free frees only the list that gtk_container_get_children made, not the widgets in
        // it.
        g_list_free(children);
    }
    return found;
}

// The heading's width in the font its header draws it in.
int DrawnHeadingWidth(GtkTreeViewColumn* column, const wxString& heading) {
    GtkWidget* label = HeadingLabel(column);
    GtkWidget* button = gtk_tree_view_column_get_button(column);
    // The text is measured with the label's font when there is a label, and otherwise with the
    // button's; with neither, the width is 0.
    GtkWidget* drawer = label ? label : button;
    if (!drawer)
        return 0;
    PangoLayout* layout = gtk_widget_create_pango_layout(drawer, heading.utf8_str());
    int width = 0, height = 0;
    pango_layout_get_pixel_size(layout, &width, &height);
    // gtk_widget_create_pango_layout returns a new reference, which has to be released here.
    g_object_unref(layout);
    return width;
}

// Where the list is on the screen, its headings as drawn: each label has the
// room it asks for inside its button (a list not on the screen has no header
// laid out to check).
void ExpectHeadingsDrawnWhole(ReportList* list, const std::string& where) {
    GtkTreeView* tree = GTK_TREE_VIEW(list->GtkGetTreeView());
    // A hidden list or a list without visible headers has no header layout to measure.
    if (!list->IsShownOnScreen() || !gtk_tree_view_get_headers_visible(tree))
        return;
    for (int c = 0; c < static_cast<int>(list->GetColumnCount()); ++c) {
        GtkTreeViewColumn* column = gtk_tree_view_get_column(tree, c);
        GtkWidget* label = column ? HeadingLabel(column) : nullptr;
        const wxString heading = list->ColumnHeading(c);
        if (!label || heading.empty() || list->GetColumnWidth(c) <= 0)
            continue;
        GtkWidget* button = gtk_tree_view_column_get_button(column);
        // Waits until the label is mapped and the button has a real width, so the sizes below are
        // allocated ones.
        PumpUntil([&] {
            return gtk_widget_get_mapped(label) && gtk_widget_get_allocated_width(button) > 1;
        });
        int natural = 0;
        gtk_widget_get_preferred_width(label, nullptr, &natural);
        int right = 0, top = 0;
        // Maps the label's right edge into the button's coordinates. For example, a label 80 wide
        // placed 10 in gives 90, which passes in a 100-wide button.
        gtk_widget_translate_coordinates(label, button, gtk_widget_get_allocated_width(label), 0,
                                         &right, &top);
        const std::string name = heading.utf8_string();
        EXPECT_GE(gtk_widget_get_allocated_width(label), natural)
            << where << ": the header cuts the heading \"" << name << "\"";
        EXPECT_LE(right, gtk_widget_get_allocated_width(button))
            << where << ": the heading \"" << name << "\" runs past its column";
    }
}

} // namespace

void ExpectColumnsShowTheirTexts(ReportList* list, const std::string& where) {
    // The list draws a cell's text 6 pixels in from either side of its
    // column, and a heading inside its header button's margins.
    constexpr int kCellMargin = 12;
    constexpr int kHeaderMargin = 16;
    int columns = 0;
    for (int c = 0; c < static_cast<int>(list->GetColumnCount()); ++c) {
        const wxString heading = list->ColumnHeading(c);
        const int width = list->GetColumnWidth(c);
        // The first column of a list with check boxes draws its box, with
        // 5 pixels either side, before its text.
        const int box = c == 0 && list->HasCheckBoxes()
                            ? wxRendererNative::Get().GetCheckBoxSize(list).x + 10
                            : 0;
        // A column of zero width, or one with neither a heading nor a check box, is not checked
        // and not counted.
        if (width <= 0 || (heading.empty() && !box))
            continue;
        ++columns;
        const std::string name = heading.utf8_string();
        if (!heading.empty()) {
            // Measured in the header's own font, which the theme makes bold.
            GtkTreeViewColumn* view =
                gtk_tree_view_get_column(GTK_TREE_VIEW(list->GtkGetTreeView()), c);
            const int drawn =
                view ? DrawnHeadingWidth(view, heading) : list->GetTextExtent(heading).x;
            // For example, a heading drawn 60 wide needs a column of at least 76.
            EXPECT_GE(width, drawn + kHeaderMargin)
                << where << ": column \"" << name << "\" cuts its heading";
        }
        EXPECT_GE(width, box) << where << ": column \"" << name << "\" cuts its check box";
        int widest = 0;
        long widestRow = -1;
        // Cell texts are measured in the list's own font. With the strict > comparison, the first
        // of several equally wide rows is the one reported.
        for (long row = 0; row < list->GetItemCount(); ++row) {
            const int text = list->GetTextExtent(list->GetItemText(row, c)).x;
            if (text > widest) {
                widest = text;
                widestRow = row;
            }
        }
        if (widest > 0) {
            // For example, with a 16-pixel check box (box = 26) and a widest text of 50, the
            // column must be at least 88 wide.
            EXPECT_GE(width, box + widest + kCellMargin)
                << where << ": column \"" << name << "\" cuts \""
                << list->GetItemText(widestRow, c).utf8_string() << "\" in row " << widestRow;
        }
    }
    EXPECT_GT(columns, 0) << where << ": no column was checked";
    ExpectHeadingsDrawnWhole(list, where);
}

bool IsEnglishStockLabel(const wxString& label) {
    static const char* const kStock[] = {"ok",    "cancel", "yes",   "no",    "abort",
                                         "retry", "ignore", "close", "apply", "help"};
    // The mnemonic markers & and _ are stripped and the rest lowercased, so "&OK" and "_Cancel"
    // both match; any "gtk-" stock id also counts as English.
    wxString bare;
    for (wxUniChar c : label)
        if (c != '&' && c != '_')
            bare += c;
    bare = bare.Lower();
    if (bare.StartsWith("gtk-"))
        return true;
    for (const char* stock : kStock)
        if (bare == stock)
            return true;
    return false;
}

void ExpectButtonsInLanguage(wxWindow* top, int language, const std::string& where) {
    int buttons = 0;
    ForEachDescendant(top, [&](wxWindow* w) {
        auto* button = wxDynamicCast(w, wxButton);
        if (!button)
            return;
        ++buttons;
        // An empty expected label means the id has no standard text, so only the English check
        // below applies to that button.
        wxString expected = StdButtonLabel(button->GetId());
        // A message box's OK and Cancel carry their access keys.
        if (dynamic_cast<CMessageBox*>(wxGetTopLevelParent(button))) {
            if (button->GetId() == wxID_OK)
                expected = Res(kStrBoxOk);
            else if (button->GetId() == wxID_CANCEL)
                expected = Res(kStrBoxCancel);
        }
        if (!expected.empty()) {
            EXPECT_EQ(button->GetLabel(), expected) << where << ": button " << button->GetId();
        }
        // In English, stock labels are allowed; in the other languages, any English stock text on
        // a button fails.
        if (language != kLangEnglish) {
            EXPECT_FALSE(IsEnglishStockLabel(button->GetLabel()))
                << where << ": " << Describe(button);
        }
    });
    EXPECT_GT(buttons, 0) << where << ": no button was checked";
}

} // namespace qv::test
