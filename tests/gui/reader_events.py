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
  expanded ROLE NAME 1|0       an object that shows or hides a part was
                               expanded (1) or collapsed (0)
Writes the file READY once it listens, and runs until the file STOP appears
or SECONDS (30 unless given) have passed. With --mark, each time FILE holds
a new word W, the line mark<TAB>W follows once every event the program sent
before has been printed. Exits 2 when the program is not found on the bus.
"""
import sys
import warnings

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

from reader_listening import arguments, find_application, listen  # noqa: E402

warnings.simplefilter("ignore", DeprecationWarning)

SHOWN_ROLES = (Atspi.Role.ALERT, Atspi.Role.NOTIFICATION, Atspi.Role.DIALOG)


def texts_in(obj):
    """What a reader reads of a box beside its name: its description."""
    try:
        return [obj.get_description()] if obj.get_description() else []
    except Exception:
        return []


def clean(text):
    return (text or "").replace("\t", " ").replace("\n", " ")


def main(argv):
    pid, ready, stop, limit, mark_file = arguments(argv)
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
            elif kind.startswith("object:state-changed:expanded"):
                say("expanded", source.get_role_name(), source.get_name(),
                    str(event.detail1))
            elif kind.startswith("window:activate"):
                say("window", source.get_role_name(), source.get_name(),
                    " ".join(texts_in(source)))
        except Exception:
            pass

    kinds = ("object:state-changed:focused", "object:state-changed:showing",
             "object:state-changed:expanded", "object:announcement", "window:activate")
    listen(app, kinds, on_event, ready, stop, limit, mark_file)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
