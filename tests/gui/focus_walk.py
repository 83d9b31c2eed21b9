#!/usr/bin/python3
"""Records what a screen reader hears as the focus moves in a running program.

    focus_walk.py PID READY STOP [SECONDS]

Finds the application of process PID on the accessibility bus and listens
for the events a screen reader speaks from: object:state-changed:focused
(an object gaining the focus) and object:active-descendant-changed (the
place inside a tree, table or list moving; the new place is reported). Writes
the file READY once it listens, then prints one line per event,
ROLE<TAB>NAME (AT-SPI's role name and the object's name), until the file STOP
appears or SECONDS (30 unless given) have passed. Exits 2 when the program
is not found on the bus.
"""
import os
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402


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


def main(argv):
    pid, ready, stop = int(argv[1]), argv[2], argv[3]
    limit = float(argv[4]) if len(argv) > 4 else 30.0
    app = find_application(pid)
    if app is None:
        print("no application of process %d for the reader" % pid)
        return 2

    def heard(obj):
        try:
            if obj is None or obj.get_process_id() != pid:
                return
            print("%s\t%s" % (obj.get_role_name(), obj.get_name() or ""), flush=True)
        except Exception:
            pass

    def on_event(event):
        if event.type.startswith("object:state-changed:focused"):
            if event.detail1 == 1:
                heard(event.source)
        else:
            heard(event.any_data)

    kinds = ("object:state-changed:focused", "object:active-descendant-changed")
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

    def check():
        if os.path.exists(stop) or time.monotonic() > end:
            loop.quit()
            return False
        return True

    GLib.timeout_add(20, check)
    loop.run()
    for kind in kinds:
        listener.deregister(kind)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
