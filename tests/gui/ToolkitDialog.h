// Reading the dialogs the toolkit builds itself (the file chooser), whose
// focus and fields wxWidgets is not told of.
#pragma once
#include <optional>
#include <string>
#include <wx/dialog.h>

namespace qv::test {

// The text of the toolkit's entry that has the focus in the dialog (the
// file chooser's name or location field); nullopt while no entry has it.
std::optional<std::string> FocusedEntryText(wxDialog* dialog);

// The dialog shown and active, asked of the toolkit. Under a window manager
// it becomes active by itself; on a bare display the test raises it.
bool ToolkitDialogActive(wxDialog* dialog);

} // namespace qv::test
