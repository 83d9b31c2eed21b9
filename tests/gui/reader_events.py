#!/usr/bin/python3
"""Records the events a screen reader speaks from, as they come.

    reader_events.py PID READY STOP [SECONDS] [--mark FILE]

Finds the application of process PID on the accessibility bus and prints
one line per event, fields separated by tabs:
  focus   ROLE NAME            an object gained the focus (each event: a
                               second one for the same move is a second line)
  shown   ROLE NAME TEXT       an alert, notification or dialog appeared;
                               TEXT is its description
  announce TEXT                the program asked the reader to say TEXT
  window  ROLE NAME TEXT       a window became the active one, as shown
Writes the file READY once it listens, and runs until the file STOP appears
or SECONDS (30 unless given) have passed. With --mark, each time FILE holds
a new word W, the line mark<TAB>W follows once every event the program sent
before has been printed. Exits 2 when the program is not found on the bus.
"""
import os
import sys
import time
import warnings

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

warnings.simplefilter("ignore", DeprecationWarning)

SHOWN_ROLES = (Atspi.Role.ALERT, Atspi.Role.NOTIFICATION, Atspi.Role.DIALOG)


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


def texts_in(obj):
    """What a reader reads of a box beside its name: its description."""
    try:
        return [obj.get_description()] if obj.get_description() else []
    except Exception:
        return []


def clean(text):
    return (text or "").replace("\t", " ").replace("\n", " ")


def main(argv):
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

    def say(*fields):
        print("\t".join(clean(f) for f in fields), flush=True)

    def on_event(event):
        try:
            source = event.source
            if source is None or source.get_process_id() != pid:
                return
            kind = event.type
            if kind.startswith("object:state-changed:focused"):
                if event.detail1 == 1:
                    say("focus", source.get_role_name(), source.get_name())
            elif kind.startswith("object:state-changed:showing"):
                if event.detail1 == 1 and source.get_role() in SHOWN_ROLES:
                    say("shown", source.get_role_name(), source.get_name(),
                        " ".join(texts_in(source)))
            elif kind.startswith("object:announcement"):
                say("announce", str(event.any_data))
            elif kind.startswith("window:activate"):
                say("window", source.get_role_name(), source.get_name(),
                    " ".join(texts_in(source)))
        except Exception:
            pass

    kinds = ("object:state-changed:focused", "object:state-changed:showing",
             "object:announcement", "window:activate")
    listener = Atspi.EventListener.new(on_event)
    for kind in kinds:
        listener.register(kind)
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
