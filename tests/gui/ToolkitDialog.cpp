#include "tests/gui/ToolkitDialog.h"

#include <gtk/gtk.h>
#include <wx/stopwatch.h>

#include "tests/gui/PumpUntil.h"

namespace qv::test {

std::optional<std::string> FocusedEntryText(wxDialog* dialog) {
    GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(dialog->GetHandle()));
    if (!focus || !GTK_IS_ENTRY(focus))
        return std::nullopt;
    const char* shown = gtk_entry_get_text(GTK_ENTRY(focus));
    return std::string(shown ? shown : "");
}

bool ToolkitDialogActive(wxDialog* dialog) {
    if (!AwaitShown(dialog))
        return false;
    auto active = [dialog] { return gtk_window_is_active(GTK_WINDOW(dialog->GetHandle())) != 0; };
    if (HasWindowManager())
        return PumpUntil(active);
    wxStopWatch watch;
    while (watch.Time() < kWaitMs) {
        dialog->Raise();
        if (PumpUntil(active, 500))
            return true;
    }
    return false;
}

} // namespace qv::test
