// Real mouse and keyboard input on the controls of a window, as a user gives
// it: an item picked from a choice's drop-down list with two clicks or with
// the arrow keys, a text typed over a field's old content, the Tab key
// walking to a control. Each returns true once the control shows the result.
#pragma once
#include <functional>
#include <ostream>
#include <vector>
#include <wx/string.h>

#include "tests/gui/PumpUntil.h"
#include "ui/ReportList.h"

class wxCheckBox;
class wxChoice;
class wxControlWithItems;
class wxDialog;
class wxTextCtrl;
class wxTopLevelWindow;
class wxWindow;

namespace qv {
class CQVListCtrl;
}

namespace qv::test {

// By mouse.
// Clicks into the centre of the control, once its window has settled.
void ClickInto(wxWindow* control);
// Clicks the choice, which opens its list, then clicks the item (holding
// the mouse over the list's arrow first while the item is out of sight).
bool ClickChoiceItem(wxChoice* box, int item);
// Clicks into the edit, selects what it holds and types `text` over it.
bool ClickAndType(wxTextCtrl* edit, const char* text);

// By keyboard.
// Makes the window active, as a user does before typing into it, and
// presses Tab until the focus is on one of the controls; false, with a
// failure naming where the focus was, when a Tab left the focus where it was
// or a round through the window never reached one, all within limitMs.
bool TabTo(wxTopLevelWindow* top, const std::vector<wxWindow*>& controls, long limitMs = kWaitMs);
// With the focus on the choice (or list), moves its selection to the item
// with the arrow keys.
bool ArrowTo(wxControlWithItems* box, int item);
// Selects what the focused edit holds and types `text` over it.
bool TypeOver(wxTextCtrl* edit, const char* text);
// The edit's text after `key` is typed into it at the end of `before`, then
// `witness`, a character the edit takes: once the witness shows, both keys
// have been handled. A character the keyboard has no key for (a full-width
// digit) is typed through a spare key bound to it for the moment. The edit
// gets the focus first.
wxString TypedAtEnd(wxTextCtrl* edit, const wxString& before, int key, wxChar witness);
// With the focus on the check-box list, moves its single check mark (its
// anchor) to the row with the Up and Down keys.
bool ArrowToRow(CQVListCtrl* list, long row);
// With the focus on the list (the unit's files), moves the row the keys are
// on to `row` by Up and Down.
bool ArrowToFile(ReportList* list, long row);
// The list and the windows inside it, one of which holds its focus.
std::vector<wxWindow*> ListParts(ReportList* list);

// A user's hand on a window: each action by mouse, or by keyboard alone.
enum class Road { Mouse, Keyboard };
inline void PrintTo(Road road, std::ostream* os) {
    *os << (road == Road::Mouse ? "by mouse" : "by keyboard");
}
class Hand {
public:
    Hand(Road road, wxTopLevelWindow* top) : road_(road), top_(top) {}

    bool Pick(wxChoice* box, int item);
    bool Type(wxTextCtrl* edit, const char* text);
    // Turns a check box on, or picks a radio button of `group` (the buttons
    // the Tab key treats as one stop).
    bool TurnOn(wxWindow* button, const std::vector<wxWindow*>& group = {});
    // Clicks the button, or walks to it with Tab and presses Enter.
    void Press(wxWindow* button);
    // Opens the editor of the list's row: a double click on it, or Tab to
    // the list, the arrow keys to the row and Enter. False where the
    // keyboard could not reach the row.
    bool OpenRow(CQVListCtrl* list, long row);

private:
    Road road_;
    wxTopLevelWindow* top_;
};

// While the program's splash shows: activates it and presses a key on it, as
// a user ends it early; true once the key has ended it.
bool PressKeyOnSplash();

// Waits until done() holds, handling events in the loop that runs now: in a
// modal dialog, its own loop, so that an end of the dialog (a click or key
// on its OK) reaches it, which a wait with a loop of its own (PumpUntil)
// would hold up.
bool AwaitInLoop(const std::function<bool()>& done);
// Waits until the modal dialog has ended, as above.
bool AwaitClosed(wxDialog* dialog);

// Presses the dialog's OK on the road given and waits until the dialog has
// ended; a dialog that stays open fails the test and is cancelled.
void CloseByOk(wxDialog* dialog, Road road);

// Double-clicks the middle of a list row's cell: the way into a row's editor
// where the list has no key for it.
void DoubleClickCell(ReportList* list, long row, int column);

} // namespace qv::test
