#include "ui/TextInput.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/textctrl.h>

namespace qv {

bool TypesCharacter(const wxKeyEvent& event) {
    const wxChar c = event.GetUnicodeKey();
    // Alt with a letter is a window's access key, never a typed character.
    return !(c == WXK_NONE || c < WXK_SPACE || c == WXK_DELETE || event.ControlDown() ||
             event.AltDown());
}

void FilterTextInput(wxTextCtrl* edit, TextInputRule rule) {
    edit->Bind(wxEVT_CHAR, [rule](wxKeyEvent& event) {
        if (!TypesCharacter(event) || rule.accepts(static_cast<wchar_t>(event.GetUnicodeKey()))) {
            event.Skip();
            return;
        }
        if (rule.refused)
            rule.refused();
    });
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

} // namespace qv
