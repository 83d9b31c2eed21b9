// The program's icon for its windows, so that the task switcher and the
// window list show it: the same drawing as the icon theme gets when the
// program is installed.
#pragma once
#include <wx/iconbndl.h>

namespace qv {

// The sizes of the icon built into the program.
const wxIconBundle& ProgramIcons();

// Makes the icon that of every window opened from now on that names none of
// its own: the dialogs, the message boxes and GTK's own dialogs too.
void UseProgramIconForEveryWindow();

} // namespace qv
