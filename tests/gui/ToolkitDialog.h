// The dialogs the toolkit builds itself (the file chooser), whose focus and
// fields wxWidgets is not told of: read, and typed into as a person does.
#pragma once
#include <optional>
#include <string>
#include <wx/dialog.h>

namespace qv::test {

class DisplayInput;

// The text of the toolkit's entry that has the focus in the dialog (the
// file chooser's name or location field); nullopt while no entry has it.
std::optional<std::string> FocusedEntryText(wxDialog* dialog);

// The dialog shown and active, asked of the toolkit. Under a window manager
// it becomes active by itself; on a bare display the test raises it.
bool ToolkitDialogActive(wxDialog* dialog);

// Presses Enter in the dialog until it has closed, as a person does: the
// entry's completion list may open under a typed name while the folder is
// read and take an Enter to close itself, and then Enter goes again. False
// when the dialog stayed open.
bool EnterUntilClosed(wxDialog* dialog, test::DisplayInput& keys);

// Types `typed` over the file chooser's name field (or, with `location`,
// the location field Ctrl+L opens) once the dialog is active, then presses
// Enter until it closed; true once Enter closed it. A step that fails fails
// the test, naming it; the dialog may then still be open.
bool TypeIntoFileDialog(wxDialog* dialog, const std::string& typed, test::DisplayInput& keys,
                        bool location = false);

} // namespace qv::test
