// Where a list's context menu opens: under the pointer after a right click,
// at the keyboard's row after Shift+F10 or the Menu key, which the toolkit
// reports without a place (the pointer may rest anywhere, far from the row).
// The list itself gives such a menu event its row's place (ReportList), so
// every host opens its menu where the event says.
#pragma once
#include <wx/gdicmn.h>

class wxContextMenuEvent;
class wxWindow;

namespace qv {

class ReportList;

// The place in `host`'s client coordinates, for its PopupMenu: the event's
// own, else the pointer's.
wxPoint ContextMenuPlace(const wxWindow& host, const wxContextMenuEvent& event);
// The same; `list` is the list the event came from.
wxPoint ContextMenuPlace(const wxWindow& host, const wxContextMenuEvent& event, ReportList& list);

// The keyboard's row of the list on the screen (scrolled into sight), or
// its first row's place when the keys are on none; empty without rows.
wxRect KeyRowScreenRect(ReportList& list);

// Where on the screen a menu for the keys' row opens: inside the row, a
// little in from its start; the list's corner without rows.
wxPoint KeyRowMenuPoint(ReportList& list);

} // namespace qv
