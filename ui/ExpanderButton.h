// A button that shows and hides a part of its window ("Recipients >>"): the
// reader hears it as expandable, and whether it is expanded now.
#pragma once

class wxWindow;

namespace qv {

// Marks `button` expandable (once) and says whether what it shows is shown;
// a change is told to the reader as it happens.
void SetExpanderState(wxWindow* button, bool expanded);

} // namespace qv
