// A short message a screen reader speaks as it appears, where the eye sees a
// change that moves no focus: a refused text's balloon, a command that
// cannot run now. The keys stay where they are.
#pragma once

class wxString;
class wxWindow;

namespace qv {

// The reader hears `text` at once, as a notification of the window's (the
// window itself where it is one: a balloon shown now; else an object of its
// own beside it).
void TellReader(wxWindow* window, const wxString& text);
// The window (a balloon) is a notification: the reader speaks its title and
// text when it shows.
void MakeNotification(wxWindow* window, const wxString& title, const wxString& text);

} // namespace qv
