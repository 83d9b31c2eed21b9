#!/usr/bin/python3
"""The main window's ribbon as a screen reader sees it.

    ribbon_walk.py PID TITLE EXPECTED READY

EXPECTED holds one line per thing the reader should find, its kind and
name(s) split by tabs:

  tab      NAME             a page tab of the ribbon's tab list, in order
  group    NAME             a panel (a group of commands) named so
  button   NAME             a push or toggle button named so, with a place
  heard    TAB NAME...      after READY is written, the reader's focus moves
                            to the page tab TAB, described by the NAMEs

Prints one line per thing missing ("absent ..." / "unheard ...") and exits 1
when any is missing, 2 when the window cannot be found. READY is written once
the reader listens for focus changes.
"""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import accessible_walk as aw  # noqa: E402
from accessible_walk import Atspi, R  # noqa: E402
from gi.repository import GLib  # noqa: E402


def parent_role(obj):
    try:
        p = obj.get_parent()
        return p.get_role() if p is not None else None
    except Exception:
        return None


def tree_findings(window, expected):
    objects = []
    aw.collect(window, objects)
    tabs, groups, buttons = [], set(), set()
    for obj, role, _ in objects:
        name = obj.get_name() or ""
        if role == R.PAGE_TAB and parent_role(obj) == R.PAGE_TAB_LIST:
            tabs.append(name)
        elif role == R.PANEL:
            groups.add(name)
        elif role in (R.PUSH_BUTTON, R.TOGGLE_BUTTON):
            e = aw.extents(obj)
            if e and e[2] > 1 and e[3] > 1:
                buttons.add(name)
    found = []
    want_tabs = [e[1] for e in expected if e[0] == "tab"]
    if want_tabs and [t for t in tabs if t in want_tabs] != want_tabs:
        found.append("absent\tpage tabs %s, the reader finds %s" % (want_tabs, tabs))
    for kind, name, *_ in expected:
        if kind == "group" and name not in groups:
            found.append("absent\tgroup \"%s\"" % name)
        if kind == "button" and name not in buttons:
            found.append("absent\tbutton \"%s\"" % name)
    return found


def heard_findings(expected, ready, limit=20.0):
    wants = [e[1:] for e in expected if e[0] == "heard"]
    if not wants:
        return []
    heard = []

    def on_focus(event):
        if event.detail1 != 1:
            return
        try:
            src = event.source
            heard.append((src.get_role(), src.get_name() or "", src.get_description() or ""))
        except Exception:
            pass

    def satisfied(want):
        tab, names = want[0], want[1:]
        return any(role == R.PAGE_TAB and name == tab and all(n in text for n in names)
                   for role, name, text in heard)

    listener = Atspi.EventListener.new(on_focus)
    listener.register("object:state-changed:focused")
    loop = GLib.MainLoop()
    end = time.monotonic() + limit

    def check():
        if all(satisfied(w) for w in wants) or time.monotonic() > end:
            loop.quit()
            return False
        return True

    with open(ready, "w") as f:
        f.write("listening\n")
    GLib.timeout_add(50, check)
    loop.run()
    listener.deregister("object:state-changed:focused")
    return ["unheard\tthe focus on tab \"%s\" described by %s; heard %s" %
            (w[0], list(w[1:]), heard) for w in wants if not satisfied(w)]


def main(argv):
    pid, title, expected_path, ready = int(argv[1]), argv[2], argv[3], argv[4]
    with open(expected_path, encoding="utf-8") as f:
        expected = [line.rstrip("\n").split("\t") for line in f if line.strip()]
    window = aw.find_window(pid, title)
    if window is None:
        print("no window \"%s\" of process %d for the reader" % (title, pid))
        return 2
    found = tree_findings(window, expected) + heard_findings(expected, ready)
    for line in found:
        print(line)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
