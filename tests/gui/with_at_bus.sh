#!/usr/bin/env bash
# Runs a command beside an accessibility bus of its own, as on a screen
# reader user's desktop: a private session bus, the accessibility bus
# started on it, and the toolkit's bridge to it left on.
#   with_at_bus.sh COMMAND [ARGS...]
set -u
# Listing the tests needs no bus.
for arg in "$@"; do
    [ "$arg" = --gtest_list_tests ] && exec "$@"
done
if [ -z "${QV_AT_BUS_SESSION:-}" ]; then
    export QV_AT_BUS_SESSION=1
    exec dbus-run-session -- "$0" "$@"
fi
launcher=/usr/libexec/at-spi-bus-launcher
[ -x "$launcher" ] || { echo "with_at_bus.sh: no $launcher (at-spi2-core)" >&2; exit 1; }
# The bus's socket goes to a runtime folder of its own, not the user's, and
# buses started side by side never meet.
runtime=$(mktemp -d /tmp/qv-at-bus.XXXXXX) ||
    { echo "with_at_bus.sh: no temporary folder for the bus's socket" >&2; exit 1; }
export XDG_RUNTIME_DIR=$runtime
bus=
trap '[ -n "$bus" ] && { kill "$bus" 2>/dev/null; wait "$bus" 2>/dev/null; }; rm -rf "$runtime"' EXIT
"$launcher" --launch-immediately &
bus=$!
# The launcher answers on the session bus once its bus runs: a minute at
# most, however busy the machine.
answers() {
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
        org.a11y.Bus.GetAddress >/dev/null 2>&1
}
for ((i = 0; i < 1200; i++)); do
    answers && break
    kill -0 "$bus" 2>/dev/null || { echo "with_at_bus.sh: the bus launcher ended" >&2; exit 1; }
    sleep 0.05
done
answers || { echo "with_at_bus.sh: the accessibility bus did not answer within a minute" >&2; exit 1; }
unset NO_AT_BRIDGE
export QV_ACCESSIBILITY_BUS=1
"$@"
