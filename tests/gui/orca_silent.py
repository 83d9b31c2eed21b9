#!/usr/bin/env python3
"""Starts Orca with its speech on but no speech server: every line it would
speak is written to its debug output, nothing is played, and no speech
daemon is started. (With its speech off, Orca would drop the messages it
speaks outside a focus change, such as a changed description.)

Orca opens its debug file with the usual block buffer, so a spoken line could
wait in memory until 8 KiB more have come; here the file is written line by
line, so a test that waits for a line sees it as it is spoken.
    orca_silent.py ORCA_PROGRAM [ORCA'S OWN ARGUMENTS...]"""
import builtins
import runpy
import sys

ORCA = sys.argv.pop(1)
_open = builtins.open

# No speech server can be loaded: Orca then speaks to its debug output only.
sys.modules["speechd"] = None


def _line_buffered_debug_file(file, mode="r", *args, **kwargs):
    if "--debug-file" in sys.argv and file == sys.argv[sys.argv.index("--debug-file") + 1] \
            and "w" in mode and not args and "buffering" not in kwargs:
        kwargs["buffering"] = 1
    return _open(file, mode, *args, **kwargs)


builtins.open = _line_buffered_debug_file
sys.argv[0] = ORCA
runpy.run_path(ORCA, run_name="__main__")
