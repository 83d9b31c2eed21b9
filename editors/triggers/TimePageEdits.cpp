/*
 * Limits a text control to the characters AcceptsDigitChar takes: typed characters are dropped in
 * the char handler, and a paste is replaced by the clipboard's text reduced to those characters.
 */
#include "editors/triggers/TimePageEdits.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>

#include "editors/shared/DigitEditModel.h"

namespace qv {

void TakeDigitsOnly(wxTextCtrl* edit) {
    edit->Bind(wxEVT_CHAR, [](wxKeyEvent& event) {
        const wxChar c = event.GetUnicodeKey();
        // Editing and moving keys carry no printable character.
        if (c == WXK_NONE || c < WXK_SPACE || c == WXK_DELETE || event.ControlDown() ||
            AcceptsDigitChar(static_cast<wchar_t>(c)))
            event.Skip();
    });
    // Without Skip the control's own paste does not run; a clipboard that cannot be opened pastes
    // nothing.
    edit->Bind(wxEVT_TEXT_PASTE, [edit](wxClipboardTextEvent&) {
        wxString text;
        if (wxTheClipboard->Open()) {
            wxTextDataObject data;
            if (wxTheClipboard->GetData(data))
                text = data.GetText();
            wxTheClipboard->Close();
        }
        edit->WriteText(KeepDigitChars(text.ToStdWstring()));
    });
}

} // namespace qv
