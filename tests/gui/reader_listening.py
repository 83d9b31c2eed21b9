"""What the listening reader scripts (focus_walk.py, reader_events.py) share:
their common arguments, the program on the accessibility bus, and the loop
that listens until told to stop, answering each mark once every event the
program sent before it has been handled."""
import os
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402


def arguments(argv):
    """PID READY STOP [SECONDS] [--mark FILE], flags taken out before:
    (pid, ready, stop, seconds, mark file or None)."""
    argv = list(argv)
    mark_file = None
    if "--mark" in argv:
        at = argv.index("--mark")
        mark_file = argv[at + 1]
        del argv[at:at + 2]
    # Stopped by the test's stop file: the limit only ends a script whose
    # test is gone, and a busy machine must not reach it first.
    limit = float(argv[4]) if len(argv) > 4 else 300.0
    return int(argv[1]), argv[2], argv[3], limit, mark_file


def find_application(pid, limit=60.0):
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


def listen(app, kinds, on_event, ready, stop, limit, mark_file):
    """Hands the events of `kinds` to on_event, writes READY once listening,
    and runs until STOP appears or `limit` seconds have passed. Each new word
    W in the mark file prints mark<TAB>W after what came before it."""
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
