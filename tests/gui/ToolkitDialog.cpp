/*
 * Reads and drives GTK dialogs through their native handles: the text of the focused GtkEntry,
 * whether the GtkWindow is active, and GTK popup windows transient for the dialog.
 * TypeIntoFileDialog waits for the dialog to be active, optionally sends Ctrl+L, waits for an
 * entry to take the focus, selects all, types and checks the text, then hands over to
 * EnterUntilClosed. That function presses Return up to three times, each time waiting until the
 * dialog has ended or a completion popup has opened.
 */
#include "tests/gui/ToolkitDialog.h"

#include "tests/gui/DisplayInput.h"
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/stopwatch.h>

#include "tests/gui/PumpUntil.h"
#include "tests/gui/UserInput.h"

namespace qv::test {

std::optional<std::string> FocusedEntryText(wxDialog* dialog) {
    // The wx dialog's handle is its GtkWindow; the focus may be any widget, and only a GtkEntry
    // counts.
    GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(dialog->GetHandle()));
    if (!focus || !GTK_IS_ENTRY(focus))
        return std::nullopt;
    const char* shown = gtk_entry_get_text(GTK_ENTRY(focus));
    // Null text becomes an empty string, so an empty focused entry still has a value.
    return std::string(shown ? shown : "");
}

bool ToolkitDialogActive(wxDialog* dialog) {
    if (!AwaitShown(dialog))
        return false;
    auto active = [dialog] { return gtk_window_is_active(GTK_WINDOW(dialog->GetHandle())) != 0; };
    // Under a window manager, activation is awaited once within PumpUntil's default limit.
    if (HasWindowManager())
        return PumpUntil(active);
    wxStopWatch watch;
    // On a bare display the dialog is raised again before every 500 ms slice, until kWaitMs has
    // passed.
    while (watch.Time() < kWaitMs) {
        dialog->Raise();
        if (PumpUntil(active, 500))
            return true;
    }
    return false;
}

namespace {

// A list of the toolkit's own (an entry's completions) open over the dialog.
bool CompletionListShown(wxDialog* dialog) {
    GtkWindow* own = GTK_WINDOW(dialog->GetHandle());
    bool shown = false;
    GList* tops = gtk_window_list_toplevels();
    // The loop stops at the first match; g_list_free frees only the list, not the windows GTK
    // owns.
    for (GList* l = tops; l && !shown; l = l->next) {
        GtkWindow* window = GTK_WINDOW(l->data);
        shown = gtk_window_get_window_type(window) == GTK_WINDOW_POPUP &&
                gtk_widget_get_mapped(GTK_WIDGET(window)) &&
                gtk_window_get_transient_for(window) == own;
    }
    g_list_free(tops);
    return shown;
}

} // namespace

bool TypeIntoFileDialog(wxDialog* dialog, const std::string& typed, test::DisplayInput& keys,
                        bool location) {
    const char* field = location ? "location field" : "name field";
    if (!ToolkitDialogActive(dialog)) {
        ADD_FAILURE() << "the file dialog never became active";
        return false;
    }
    if (location)
        keys.Char('l', wxMOD_CONTROL);
    // The dialog opens with the focus in its name field.
    if (!PumpUntil([&] { return FocusedEntryText(dialog).has_value(); })) {
        ADD_FAILURE() << "the file dialog's " << field << " never had the focus";
        return false;
    }
    // Ctrl+A selects whatever the entry already holds, so the typed text replaces it.
    keys.Char('a', wxMOD_CONTROL);
    keys.Text(typed.c_str());
    // A wrong text is a non-fatal failure; Enter is still pressed.
    EXPECT_TRUE(PumpUntil([&] { return FocusedEntryText(dialog) == typed; }))
        << "the " << field << " holds " << FocusedEntryText(dialog).value_or("nothing");
    return EnterUntilClosed(dialog, keys);
}

bool EnterUntilClosed(wxDialog* dialog, test::DisplayInput& keys) {
    // At most three Returns, and none once the dialog is no longer modal.
    for (int press = 0; press < 3 && dialog->IsModal(); ++press) {
        keys.Char(WXK_RETURN);
        // The input is handled before the dialog's state is looked at.
        AwaitInputHandled();
        // In the dialog's own loop, which its end has to reach.
        AwaitInLoop([dialog] { return !dialog->IsModal() || CompletionListShown(dialog); });
    }
    // After three presses a dialog still open leaves the result to AwaitClosed.
    return AwaitClosed(dialog);
}

} // namespace qv::test
