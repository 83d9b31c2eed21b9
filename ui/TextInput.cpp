/*
 * Lets a text control take only the characters a rule accepts. Refused keys are swallowed, a paste
 * is replaced by what the rule keeps, and the rule's refused callback runs in both cases. The
 * balloon helpers build such callbacks. A program-wide event filter shows a balloon whenever a
 * field's length limit stops input.
 */
#include "ui/TextInput.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/textctrl.h>

#include <gtk/gtk.h>
#include <wx/eventfilter.h>

#include "ui/EditBalloon.h"
#include "ui/Messages.h"

namespace qv {

// WXK_NONE marks keys with no character, such as F keys. Codes below space cover Backspace, Tab
// and Enter, and WXK_DELETE is Delete, so editing keys never count as typing.
bool TypesCharacter(const wxKeyEvent& event) {
    const wxChar c = event.GetUnicodeKey();
    // Alt with a letter is a window's access key, never a typed character.
    return !(c == WXK_NONE || c < WXK_SPACE || c == WXK_DELETE || event.ControlDown() ||
             event.AltDown());
}

void FilterTextInput(wxTextCtrl* edit, TextInputRule rule) {
    edit->Bind(wxEVT_CHAR, [rule](wxKeyEvent& event) {
        // Skip lets the key reach the control and be typed; without it the key is swallowed. Keys
        // that type nothing always pass, so editing works whatever the rule.
        if (!TypesCharacter(event) || rule.accepts(static_cast<wchar_t>(event.GetUnicodeKey()))) {
            event.Skip();
            return;
        }
        if (rule.refused)
            rule.refused();
    });
    // Skip is never called, so the toolkit's own paste never runs. For example, with a digits-only
    // keep, "12a3" becomes "123": refused fires and "123" replaces the selection.
    edit->Bind(wxEVT_TEXT_PASTE, [edit, rule](wxClipboardTextEvent&) {
        wxString pasted;
        if (wxTheClipboard->Open()) {
            wxTextDataObject data;
            if (wxTheClipboard->GetData(data))
                pasted = data.GetText();
            wxTheClipboard->Close();
        }
        const std::wstring text = pasted.ToStdWstring();
        const std::wstring kept = rule.keep(text);
        if (kept != text && rule.refused)
            rule.refused();
        if (!kept.empty())
            edit->WriteText(wxString(kept));
    });
}

// The refusals' balloons.
namespace {
constexpr unsigned kStrCharacterTitle = 1000;
constexpr unsigned kMsgDigitsOnly = 48250;
constexpr unsigned kStrTooLongTitle = 48251;
constexpr unsigned kMsgAtMostChars = 20002;
} // namespace

std::function<void()> CharacterRefused(wxTextCtrl* edit, unsigned messageId) {
    return [edit, messageId] { ShowEditBalloon(edit, Res(kStrCharacterTitle), Res(messageId)); };
}

std::function<void()> DigitsRefused(wxTextCtrl* edit) {
    return CharacterRefused(edit, kMsgDigitsOnly);
}

// Every field's limit, wherever the field is: the toolkit tells a stopped
// key only as an event of the field.
class LengthLimitWatch : public wxEventFilter {
public:
    // Only GTK entries report a limit, and a limit of 0 means none, so neither shows a balloon.
    // The event is always skipped on to the field's own handlers.
    int FilterEvent(wxEvent& event) override {
        if (event.GetEventType() != wxEVT_TEXT_MAXLEN)
            return Event_Skip;
        auto* edit = wxDynamicCast(event.GetEventObject(), wxTextCtrl);
        GtkWidget* widget = edit ? edit->GetHandle() : nullptr;
        if (!widget || !GTK_IS_ENTRY(widget))
            return Event_Skip;
        const int limit = gtk_entry_get_max_length(GTK_ENTRY(widget));
        if (limit > 0)
            ShowEditBalloon(edit, Res(kStrTooLongTitle),
                            wxString::Format(Res(kMsgAtMostChars), limit));
        return Event_Skip;
    }
};

void ShowLengthLimitBalloons() {
    // The static pointer makes repeated calls add the filter only once.
    static LengthLimitWatch* watch = nullptr;
    if (watch)
        return;
    watch = new LengthLimitWatch; // lives as long as the program
    wxEvtHandler::AddFilter(watch);
}

} // namespace qv
