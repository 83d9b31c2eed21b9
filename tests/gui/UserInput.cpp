#include "tests/gui/UserInput.h"

#include "tests/gui/DisplayInput.h"
#include <algorithm>
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <memory>
#include <string>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>
#include <wx/toplevel.h>

#include "app/SplashWindow.h"
#include "tests/gui/PumpUntil.h"
#include "tests/gui/Toolkit.h"
#include "ui/QVListCtrl.h"
#include "ui/ReportList.h"

namespace qv::test {

namespace {

// Where the items of a choice's open list are on the screen.
struct Popup {
    // The list a choice drops down (a menu), or null.
    static GtkWidget* Menu(wxChoice* box) {
        AtkObject* accessible = gtk_combo_box_get_popup_accessible(GTK_COMBO_BOX(box->GetHandle()));
        return accessible ? gtk_accessible_get_widget(GTK_ACCESSIBLE(accessible)) : nullptr;
    }
    // The part of the screen the open list shows; empty while it is closed.
    static wxRect Shown(GtkWidget* menu) {
        GtkWidget* top = gtk_widget_get_toplevel(menu);
        GdkWindow* gdk = top ? gtk_widget_get_window(top) : nullptr;
        if (!gdk || !gtk_widget_get_mapped(top) || !gdk_window_is_viewable(gdk))
            return {};
        int x = 0, y = 0;
        gdk_window_get_origin(gdk, &x, &y);
        return {x, y, gdk_window_get_width(gdk), gdk_window_get_height(gdk)};
    }
    static GtkWidget* ItemWidget(GtkWidget* menu, int index) {
        GList* items = gtk_container_get_children(GTK_CONTAINER(menu));
        auto* item = static_cast<GtkWidget*>(
            items ? g_list_nth_data(items, static_cast<guint>(index)) : nullptr);
        g_list_free(items);
        return item;
    }
    // Where the items can be clicked: the window they scroll in, which ends
    // where the arrows of a list longer than the screen begin.
    static wxRect Pickable(GtkWidget* menu) {
        GtkWidget* item = ItemWidget(menu, 0);
        GdkWindow* bin = item ? gtk_widget_get_window(item) : nullptr;
        GdkWindow* view = bin ? gdk_window_get_parent(bin) : nullptr;
        if (!view || Shown(menu).IsEmpty())
            return {};
        int x = 0, y = 0;
        gdk_window_get_origin(view, &x, &y);
        return {x, y, gdk_window_get_width(view), gdk_window_get_height(view)};
    }
    // Where the list's item lies on the screen; empty before it has a place.
    static wxRect Item(GtkWidget* menu, int index) {
        GtkWidget* item = ItemWidget(menu, index);
        GdkWindow* gdk = item ? gtk_widget_get_window(item) : nullptr;
        if (!gdk)
            return {};
        GtkAllocation a{};
        gtk_widget_get_allocation(item, &a);
        int x = 0, y = 0;
        gdk_window_get_origin(gdk, &x, &y);
        return a.height > 1 ? wxRect(x + a.x, y + a.y, a.width, a.height) : wxRect();
    }
};

wxPoint Centre(const wxRect& r) {
    return {r.x + r.width / 2, r.y + r.height / 2};
}

} // namespace

void ClickInto(wxWindow* control) {
    // Where the control is once its window has settled (a window that grew
    // a moment ago may not be in its new place yet).
    AwaitShown(control);
    test::DisplayInput sim;
    sim.MouseMove(Centre(control->GetScreenRect()));
    sim.MouseClick();
    AwaitInputHandled();
}

bool ClickChoiceItem(wxChoice* box, int item) {
    const Popup gtk;
    ClickInto(box);
    GtkWidget* menu = nullptr;
    wxRect target;
    wxRect zone;
    const bool open = PumpUntil([&] {
        menu = gtk.Menu(box);
        if (!menu)
            return false;
        zone = gtk.Pickable(menu);
        target = gtk.Item(menu, item);
        return !zone.IsEmpty() && !target.IsEmpty();
    });
    if (!open) {
        ADD_FAILURE() << "the list of the choice did not open";
        return false;
    }
    test::DisplayInput sim;
    // Held over the arrow at the end where the item lies, the list scrolls;
    // it goes on scrolling until the pointer leaves the arrow, so the item's
    // place is read again once the pointer rests inside the list. A loaded
    // machine may scroll past the item: then the other arrow brings it back.
    for (int round = 0; !zone.Contains(target); ++round) {
        if (round == 4) {
            ADD_FAILURE() << "item " << item << " of the list never came into sight";
            return false;
        }
        const wxRect shown = gtk.Shown(menu);
        sim.MouseMove(shown.x + shown.width / 2,
                      target.y < zone.y ? shown.y + 2 : shown.GetBottom() - 2);
        PumpUntil([&] { return zone.Contains(gtk.Item(menu, item)); });
        sim.MouseMove(Centre(zone));
        AwaitInputHandled();
        target = gtk.Item(menu, item);
    }
    sim.MouseMove(Centre(target));
    sim.MouseClick();
    if (!AwaitAfterInput(
            [&] { return box->GetSelection() == item && gtk.Shown(menu).IsEmpty(); })) {
        ADD_FAILURE() << "the click on item " << item << " of the list left item "
                      << box->GetSelection() << " chosen";
        return false;
    }
    return true;
}

bool ClickAndType(wxTextCtrl* edit, const char* text) {
    ClickInto(edit);
    if (!AwaitAfterInput([edit] { return wxWindow::FindFocus() == edit; }))
        return false;
    return TypeOver(edit, text);
}

namespace {

// The control as a failure names it: its class, name and label.
std::string Named(wxWindow* w) {
    if (!w)
        return "nothing";
    wxString text = wxString::Format("%s \"%s\"", w->GetClassInfo()->GetClassName(), w->GetName());
    if (!w->GetLabel().empty())
        text += wxString::Format(" labelled \"%s\"", w->GetLabel());
    if (wxWindow* parent = w->GetParent())
        text += wxString::Format(" in %s", parent->GetClassInfo()->GetClassName());
    return text.utf8_string();
}

} // namespace

bool TabTo(wxTopLevelWindow* top, const std::vector<wxWindow*>& controls, long limitMs) {
    auto reached = [&] {
        wxWindow* focus = FocusedControl(top);
        return std::find(controls.begin(), controls.end(), focus) != controls.end();
    };
    // The whole walk has one time limit: a focus that stays put or a round
    // that never reaches the control fails here, not at the run's time-out.
    wxStopWatch watch;
    // Keys go to the active window. Without a window manager nothing makes
    // a window active again when a window it opened closes, and Tab then
    // leaves its focus where it is.
    if (!top->IsActive() && !ActivateWindow(top)) {
        ADD_FAILURE() << "the window never became active for the keyboard";
        return false;
    }
    std::vector<wxWindow*> passed;
    test::DisplayInput sim;
    while (!reached()) {
        wxWindow* from = FocusedControl(top);
        if (std::find(passed.begin(), passed.end(), from) != passed.end()) {
            ADD_FAILURE() << "Tab went round the window back to " << Named(from)
                          << " without reaching " << Named(controls.front());
            return false;
        }
        passed.push_back(from);
        sim.Char(WXK_TAB);
        AwaitInputHandled();
        const long left = limitMs - watch.Time();
        if (left <= 0 || !AwaitAfterInput([&] { return FocusedControl(top) != from; }, left)) {
            ADD_FAILURE() << "Tab did not move the focus on from " << Named(from) << " towards "
                          << Named(controls.front());
            return false;
        }
    }
    return true;
}

namespace {

// Presses the arrow key and waits until at() has moved; false once the key
// was handled and moved nothing.
bool ArrowStep(const std::function<long()>& at, int key) {
    const long from = at();
    DisplayInput().Char(key);
    AwaitInputHandled();
    return AwaitAfterInput([&] { return at() != from; });
}

// Presses Down or Up towards `to` until at() is there, each key once the
// last one moved it. A key that moved nothing ends the walk: neither would
// the next.
bool ArrowUntil(const std::function<long()>& at, long to) {
    for (int guard = 0; guard < 300 && at() != to; ++guard)
        if (!ArrowStep(at, at() < to ? WXK_DOWN : WXK_UP))
            break;
    return at() == to;
}

} // namespace

bool ArrowTo(wxControlWithItems* box, int item) {
    return ArrowUntil([box] { return static_cast<long>(box->GetSelection()); }, item);
}

bool TypeOver(wxTextCtrl* edit, const char* text) {
    test::DisplayInput sim;
    sim.Char('a', wxMOD_CONTROL); // what the field holds goes with the first key
    sim.Text(text);
    return AwaitAfterInput([&] { return edit->GetValue() == text; });
}

wxString TypedAtEnd(wxTextCtrl* edit, const wxString& before, int key, wxChar witness) {
    if (!FocusControl(edit)) {
        ADD_FAILURE() << "the edit never had the focus";
        return edit->GetValue();
    }
    edit->ChangeValue(before);
    edit->SetInsertionPointEnd();
    test::DisplayInput sim;
    // Beyond the toolkit's key codes: a character the keyboard may lack.
    constexpr int kFirstCharacterOnly = 0x1000;
    std::unique_ptr<SpareKey> spare;
    if (key >= kFirstCharacterOnly) {
        spare = std::make_unique<SpareKey>(static_cast<wchar_t>(key));
        if (!spare->Type())
            ADD_FAILURE() << "no spare key to type character " << key;
    } else {
        sim.Char(key, key >= 'A' && key <= 'Z' ? wxMOD_SHIFT : wxMOD_NONE);
    }
    sim.Char(witness);
    if (!AwaitAfterInput([&] { return edit->GetValue().EndsWith(wxString(witness)); }))
        ADD_FAILURE() << "the witness key never showed in the edit: \"" << edit->GetValue() << "\"";
    return edit->GetValue();
}

bool ArrowToRow(CQVListCtrl* list, long row) {
    auto anchor = [list] { return list->Anchor(); };
    auto marked = [list, row] { return !list->HasCheckBoxes() || list->IsItemChecked(row); };
    // The anchor stays on a row whose mark went (a delete, an uncheck):
    // a step away and back marks it.
    if (list->Anchor() == row && !marked())
        ArrowStep(anchor, row > 0 ? WXK_UP : WXK_DOWN);
    return ArrowUntil(anchor, row) && marked();
}

bool ArrowToFile(ReportList* list, long row) {
    auto current = [list] { return list->CurrentRow(); };
    // The first arrow only puts the keys on a row.
    if (list->CurrentRow() < 0)
        ArrowStep(current, WXK_DOWN);
    return ArrowUntil(current, row);
}

std::vector<wxWindow*> ListParts(ReportList* list) {
    std::vector<wxWindow*> parts{list};
    for (wxWindow* child : list->GetChildren())
        parts.push_back(child);
    return parts;
}

bool Hand::Pick(wxChoice* box, int item) {
    if (road_ == Road::Mouse)
        return ClickChoiceItem(box, item);
    return TabTo(top_, {box}) && ArrowTo(box, item);
}

bool Hand::Type(wxTextCtrl* edit, const char* text) {
    if (road_ == Road::Mouse)
        return ClickAndType(edit, text);
    return TabTo(top_, {edit}) && TypeOver(edit, text);
}

bool Hand::TurnOn(wxWindow* button, const std::vector<wxWindow*>& group) {
    auto on = [button] {
        if (auto* check = dynamic_cast<wxCheckBox*>(button))
            return check->GetValue();
        auto* radio = dynamic_cast<wxRadioButton*>(button);
        return radio && radio->GetValue();
    };
    test::DisplayInput sim;
    if (road_ == Road::Mouse) {
        ClickInto(button);
    } else if (group.empty()) {
        if (!TabTo(top_, {button}))
            return false;
        sim.Char(WXK_SPACE);
    } else {
        if (!TabTo(top_, group))
            return false;
        // The arrows move the choice along the row (or down the column) of
        // buttons, towards the one wanted.
        for (size_t i = 0; i < group.size() && !on(); ++i) {
            const wxRect from = FocusedControl(top_)->GetScreenRect();
            const wxRect to = button->GetScreenRect();
            int key = to.x < from.x ? WXK_LEFT : WXK_RIGHT;
            if (to.x == from.x)
                key = to.y < from.y ? WXK_UP : WXK_DOWN;
            wxWindow* was = FocusedControl(top_);
            sim.Char(key);
            AwaitInputHandled();
            if (!AwaitAfterInput([&] { return on() || FocusedControl(top_) != was; }))
                break; // the key moved nothing: neither will the next
        }
    }
    return AwaitAfterInput(on);
}

void Hand::Press(wxWindow* button) {
    if (road_ == Road::Mouse)
        ClickInto(button);
    else if (TabTo(top_, {button}))
        test::DisplayInput().Char(WXK_RETURN);
}

bool Hand::OpenRow(CQVListCtrl* list, long row) {
    if (road_ == Road::Mouse) {
        DoubleClickCell(list, row, 2);
        return true;
    }
    if (!TabTo(top_, ListParts(list)) || !ArrowToRow(list, row))
        return false;
    test::DisplayInput().Char(WXK_RETURN);
    return true;
}

void CloseByOk(wxDialog* dialog, Road road) {
    if (!dialog->IsModal()) {
        ADD_FAILURE() << "the dialog had closed already";
        return;
    }
    Hand(road, dialog).Press(dialog->FindWindow(wxID_OK));
    if (!AwaitClosed(dialog)) {
        ADD_FAILURE() << "the dialog stayed open";
        dialog->EndModal(wxID_CANCEL);
    }
}

void DoubleClickCell(ReportList* list, long row, int column) {
    list->EnsureVisible(row);
    wxRect cell;
    EXPECT_TRUE(list->GetSubItemRect(row, column, cell));
    test::DisplayInput sim;
    sim.MouseMove(list->ClientToScreen(cell.GetPosition() + cell.GetSize() / 2));
    sim.MouseDblClick();
}

bool PressKeyOnSplash() {
    CSplashWnd* splash = nullptr;
    for (wxWindow* window : wxTopLevelWindows)
        if (!splash)
            splash = dynamic_cast<CSplashWnd*>(window);
    if (!splash || !ActivateWindow(splash)) {
        ADD_FAILURE() << "no splash showed to take a key";
        return false;
    }
    test::DisplayInput().Char(WXK_SPACE);
    AwaitInputHandled();
    return !CSplashWnd::Showing();
}

bool AwaitInLoop(const std::function<bool()>& done) {
    Settling settling;
    while (!done()) {
        const long left = kWaitMs - settling.Elapsed();
        if (left <= 0)
            return false;
        if (settling.Settled(std::min(left, 2000L)))
            return done();
        settling.Round(AwaitInputHandled);
        RestUntilEvent();
    }
    return true;
}

bool AwaitClosed(wxDialog* dialog) {
    return AwaitInLoop([dialog] { return !dialog->IsModal(); });
}

} // namespace qv::test
