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
import os
import sys
import time
import warnings

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

# The toolkit's older name for an action is the one every version has.
warnings.simplefilter("ignore", DeprecationWarning)


def find_application(pid, limit=20.0):
    end = time.monotonic() + limit
    while time.monotonic() < end:
        desktop = Atspi.get_desktop(0)
        for i in range(desktop.get_child_count()):
            try:
                app = desktop.get_child_at_index(i)
                if app is not None and app.get_process_id() == pid:
                    return app
            except Exception:
                continue
        time.sleep(0.05)
    return None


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
    mark_file = None
    if "--mark" in argv:
        at = argv.index("--mark")
        mark_file = argv[at + 1]
        del argv[at:at + 2]
    pid, ready, stop = int(argv[1]), argv[2], argv[3]
    limit = float(argv[4]) if len(argv) > 4 else 30.0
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
    listener = Atspi.EventListener.new(on_event)
    for kind in kinds:
        listener.register(kind)
    # A call to the program after the registry knows the listener: the
    # program has heard of it before this returns, and sends what follows.
    app.clear_cache()
    app.get_child_count()
    with open(ready, "w") as f:
        f.write("listening\n")
    loop = GLib.MainLoop()
    end = time.monotonic() + limit

    last_mark = [None]

    def answer_mark(word):
        print("mark\t%s" % word, flush=True)
        return False

    def check():
        if os.path.exists(stop) or time.monotonic() > end:
            loop.quit()
            return False
        if mark_file:
            try:
                with open(mark_file) as f:
                    word = f.read().strip()
            except OSError:
                word = None
            if word and word != last_mark[0]:
                last_mark[0] = word
                # A call to the program: its reply comes after every event it
                # sent before, and those are handled before an idle call.
                app.clear_cache()
                app.get_child_count()
                GLib.idle_add(answer_mark, word)
        return True

    GLib.timeout_add(20, check)
    loop.run()
    for kind in kinds:
        listener.deregister(kind)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
