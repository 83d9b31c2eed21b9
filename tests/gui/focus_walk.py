#!/usr/bin/python3
"""Records what a screen reader hears as the focus moves in a running program.

    focus_walk.py PID READY STOP [SECONDS] [--rows] [--mark FILE]

Finds the application of process PID on the accessibility bus and listens
for the events a screen reader speaks from: object:state-changed:focused
(an object gaining the focus) and object:active-descendant-changed (the
place inside a tree, table or list moving; the new place is reported). Writes
the file READY once it listens, then prints one line per event,
ROLE<TAB>NAME (AT-SPI's role name and the object's name), until the file STOP
appears or SECONDS (30 unless given) have passed. With --rows a cell of a
table also gives its row, whether the row's box is checked and whether the row is
selected: ROLE<TAB>NAME<TAB>row N<TAB>checked|unchecked|-<TAB>selected|unselected,
and a box's change of state (object:state-changed:checked) is a line
box<TAB>NAME<TAB>row N<TAB>checked|unchecked<TAB>... With --mark, each time
FILE holds a new word W the line mark<TAB>W follows once every event the
program sent before has been printed: a caller waits for it before its next
key, so what is read of a place is read before the next key changes it.
Exits 2 when the program is not found on the bus.
"""
import sys
import warnings

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

from reader_listening import arguments, find_application, listen  # noqa: E402

# The toolkit's older name for an action is the one every version has.
warnings.simplefilter("ignore", DeprecationWarning)


def place_in_table(cell):
    """The row of a table's cell, and its box's state (- for no box)."""
    try:
        table = cell.get_parent()
        if table is None or table.get_role() not in (Atspi.Role.TABLE, Atspi.Role.TREE_TABLE):
            return ""
        row = Atspi.Table.get_row_at_index(table, cell.get_index_in_parent())
        box = "-"
        # The row's box, wherever in the row the cell is: a reader speaks
        # the whole row.
        for column in range(Atspi.Table.get_n_columns(table)):
            other = Atspi.Table.get_accessible_at(table, row, column)
            if other is not None and any(
                    Atspi.Action.get_action_name(other, i) == "toggle"
                    for i in range(Atspi.Action.get_n_actions(other))):
                checked = other.get_state_set().contains(Atspi.StateType.CHECKED)
                box = "checked" if checked else "unchecked"
                break
        selected = cell.get_state_set().contains(Atspi.StateType.SELECTED)
        return "\trow %d\t%s\t%s" % (row, box, "selected" if selected else "unselected")
    except Exception:
        return ""


def main(argv):
    rows = "--rows" in argv
    argv = [a for a in argv if a != "--rows"]
    pid, ready, stop, limit, mark_file = arguments(argv)
    app = find_application(pid)
    if app is None:
        print("no application of process %d for the reader" % pid)
        return 2

    def heard(obj, role=None):
        try:
            if obj is None or obj.get_process_id() != pid:
                return
            line = "%s\t%s" % (role or obj.get_role_name(), obj.get_name() or "")
            if rows:
                line += place_in_table(obj)
            print(line, flush=True)
        except Exception:
            pass

    def on_event(event):
        if event.type.startswith("object:state-changed:focused"):
            if event.detail1 == 1:
                heard(event.source)
        elif event.type.startswith("object:state-changed:checked"):
            if rows:
                heard(event.source, "box")
        else:
            heard(event.any_data)

    kinds = ("object:state-changed:focused", "object:active-descendant-changed",
             "object:state-changed:checked")
    listen(app, kinds, on_event, ready, stop, limit, mark_file)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
