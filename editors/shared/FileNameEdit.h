// The file-name edit of the file editor and the settings wizard.
#pragma once

class wxTextCtrl;

namespace qv {

// A typed character the unit's file names refuse, or any typed character
// while the name already holds one (pasted), is not taken: a balloon says why.
void RefuseFileNameCharacters(wxTextCtrl* edit);

} // namespace qv
