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
  press    NAME yes         the reader presses the shown page tab or button
                            NAME (its first action)
  press    NAME no          the page tab or button NAME is disabled: it
                            offers no action
  await    window           a new window of the program shows: its name goes
                            to READY.window, and the reader waits until it
                            has gone
  await    STATE NAME       the page tab or button NAME becomes selected,
                            checked or unchecked, and the reader hears so
  record   STOP             after READY is written, each focus the reader
                            hears goes out at once as "focus ROLE NAME
                            DESCRIPTION WINDOW", each window activated as
                            "window NAME", each notification shown as
                            "notice NAME", until the file STOP exists or
                            the program has gone

The steps run in the order given. Prints one line per thing missing
("absent ...", "unheard ...", "refused ...") and exits 1 when any is missing,
2 when the window cannot be found. READY is written once the reader listens
for focus changes, or before the first press.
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
    for obj, role, _, name in aw.named(objects):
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


PRESSABLE = (R.PAGE_TAB, R.PUSH_BUTTON, R.TOGGLE_BUTTON)
STATES = {"selected": (Atspi.StateType.SELECTED, True),
          "checked": (Atspi.StateType.CHECKED, True),
          "unchecked": (Atspi.StateType.CHECKED, False)}


def shown_part(window, name):
    objects = []
    aw.collect(window, objects)
    for obj, role, _, shown_name in aw.named(objects):
        if role in PRESSABLE and shown_name == name:
            return obj
    return None


def top_window(obj):
    """The name of the top-level window the object is in."""
    try:
        while obj is not None:
            parent = obj.get_parent()
            if parent is None or parent.get_role() == R.APPLICATION:
                return obj.get_name() or ""
            obj = parent
    except Exception:
        pass
    return ""


def wait_for(test, limit=20.0):
    """Polls test, the reader's events heard in between."""
    context = GLib.MainContext.default()
    end = time.monotonic() + limit
    while time.monotonic() < end:
        while context.pending():
            context.iteration(False)
        if test():
            return True
        time.sleep(0.02)
    return False


def press(window, name, answer):
    """Presses the part by its first action; a disabled one must offer none."""
    part = shown_part(window, name)
    if part is None:
        return ["absent\tno shown tab or button \"%s\" to press" % name]
    try:
        names = [part.get_action_name(i) for i in range(part.get_n_actions())]
        s = aw.states(part)
        enabled = s is not None and s.contains(Atspi.StateType.ENABLED)
        if answer == "no":
            if names or enabled:
                return ["refused\t\"%s\" offers %s while it should be disabled" %
                        (name, names or "its state enabled")]
            return []
        if not names:
            return ["refused\t\"%s\" has no action to press" % name]
        if not part.do_action(0):
            return ["refused\tpressing \"%s\" (%s) answered no" % (name, names[0])]
    except Exception as e:
        return ["refused\tpressing \"%s\": %s" % (name, e)]
    return []


def program_windows(pid, title):
    """The names of the program's shown windows other than the main one; a
    window that goes while it is read is not among them."""
    for app in aw.children(Atspi.get_desktop(0)):
        try:
            if app.get_process_id() != pid:
                continue
        except Exception:
            continue
        windows = []
        for top in aw.children(app):
            try:
                if aw.shown(top) and top.get_role() in (R.DIALOG, R.FRAME, R.ALERT):
                    windows.append(top.get_name() or "")
            except GLib.Error as e:
                if not aw.vanished(e):
                    raise
        return [name for name in windows if name != title]
    return []


def await_window(pid, title, ready):
    shown = []

    def appeared():
        shown[:] = program_windows(pid, title)
        return bool(shown)
    if not wait_for(appeared):
        return ["unheard\tno window of the program showed"]
    name = shown[0]
    # Whole when it appears.
    with open(ready + ".window.part", "w", encoding="utf-8") as f:
        f.write(name + "\n")
    os.rename(ready + ".window.part", ready + ".window")
    if not wait_for(lambda: not program_windows(pid, title), limit=40.0):
        return ["unheard\tthe window \"%s\" never went" % name]
    return []


# The state changes the reader hears, as (state, on, name).
changes = []


def on_change(event):
    try:
        state = event.type.split(":")[-1]
        changes.append((state, event.detail1 == 1, event.source.get_name() or ""))
    except Exception:
        pass


def await_state(window, state, name):
    """The part shows the state, and the reader heard it change to it."""
    kind, on = STATES[state]
    told = ("checked" if kind == Atspi.StateType.CHECKED else "selected", on, name)

    def reached():
        part = shown_part(window, name)
        s = aw.states(part) if part is not None else None
        return s is not None and s.contains(kind) == on and told in changes
    return [] if wait_for(reached) else ["unheard\t\"%s\" never became %s; heard %s" %
                                         (name, state, changes)]


def alive(pid):
    try:
        os.kill(pid, 0)
        return True
    except OSError:
        return False


def record(pid, stop, ready):
    """Says at once what the reader hears, until STOP exists (or the
    program has gone)."""
    def out(*fields):
        print("\t".join(f.replace("\t", " ").replace("\n", " ") for f in fields), flush=True)

    def on_focus(event):
        if event.detail1 != 1:
            return
        try:
            src = event.source
            out("focus", src.get_role_name(), src.get_name() or "", src.get_description() or "",
                top_window(src))
        except Exception:
            pass

    def on_window(event):
        try:
            out("window", event.source.get_name() or "")
        except Exception:
            pass

    def on_showing(event):
        try:
            src = event.source
            if event.detail1 == 1 and src.get_role() == Atspi.Role.NOTIFICATION:
                out("notice", src.get_name() or "")
        except Exception:
            pass

    focus = Atspi.EventListener.new(on_focus)
    focus.register("object:state-changed:focused")
    activate = Atspi.EventListener.new(on_window)
    activate.register("window:activate")
    showing = Atspi.EventListener.new(on_showing)
    showing.register("object:state-changed:showing")
    loop = GLib.MainLoop()

    def check():
        if os.path.exists(stop) or not alive(pid):
            loop.quit()
            return False
        return True

    with open(ready, "w") as f:
        f.write("listening\n")
    GLib.timeout_add(50, check)
    loop.run()
    focus.deregister("object:state-changed:focused")
    activate.deregister("window:activate")
    showing.deregister("object:state-changed:showing")
    return []


def step_findings(pid, title, window, expected, ready):
    found = []
    if any(e[0] == "press" for e in expected):
        listener = Atspi.EventListener.new(on_change)
        for event in ("object:state-changed:checked", "object:state-changed:selected"):
            listener.register(event)
        with open(ready, "w") as f:
            f.write("pressing\n")
    for kind, *rest in expected:
        if kind == "press":
            found += press(window, rest[0], rest[1])
        elif kind == "await" and rest[0] == "window":
            found += await_window(pid, title, ready)
        elif kind == "await":
            found += await_state(window, rest[0], rest[1])
        elif kind == "record":
            found += record(pid, rest[0], ready)
    return found


def main(argv):
    pid, title, expected_path, ready = int(argv[1]), argv[2], argv[3], argv[4]
    with open(expected_path, encoding="utf-8") as f:
        expected = [line.rstrip("\n").split("\t") for line in f if line.strip()]
    window = aw.find_window(pid, title)
    if window is None:
        print("no window \"%s\" of process %d for the reader" % (title, pid))
        return 2
    found = (tree_findings(window, expected) + heard_findings(expected, ready) +
             step_findings(pid, title, window, expected, ready))
    for line in found:
        print(line)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
