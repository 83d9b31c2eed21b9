/*
 * Installs a key filter on a file-name edit that swallows refused characters and shows a balloon
 * explaining them.
 */
#include "editors/shared/FileNameEdit.h"

#include <wx/textctrl.h>

#include "editors/shared/FileNameModel.h"
#include "ui/EditBalloon.h"
#include "ui/Messages.h"
#include "ui/TextInput.h"

namespace qv {

void RefuseFileNameCharacters(wxTextCtrl* edit) {
    edit->Bind(wxEVT_CHAR, [edit](wxKeyEvent& event) {
        // Keys that TypesCharacter does not report as typing pass through untouched.
        if (!TypesCharacter(event)) {
            event.Skip();
            return;
        }
        const wchar_t c = static_cast<wchar_t>(event.GetUnicodeKey());
        // The current text is also checked, so once a refused character arrives by pasting, every
        // typed character is refused until it is removed.
        if (FileNameHasRefused(std::wstring(1, c)) ||
            FileNameHasRefused(edit->GetValue().ToStdWstring())) {
            ShowEditBalloon(edit, Res(kStrFileNameCharacterTitle), Res(kMsgFileNameCharacter));
            // Returning without Skip keeps the character out of the edit.
            return;
        }
        event.Skip();
    });
}

} // namespace qv
