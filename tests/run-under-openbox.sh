#!/bin/sh
# Runs a command on a private X server managed by openbox, for tests of what the window manager does
# (activation, stacking, moves, resizes, maximising, minimising).
#   tests/run-under-openbox.sh <command> [arguments...]
set -eu
exec xvfb-run -a -s "-screen 0 1600x1000x24 -nolisten tcp" sh -c '
    openbox --sm-disable >/dev/null 2>&1 &
    wm=$!
    # Ready once openbox answers as the EWMH window manager (at most 10 s).
    tries=0
    until wmctrl -m >/dev/null 2>&1; do
        tries=$((tries + 1))
        if [ "$tries" -gt 100 ] || ! kill -0 "$wm" 2>/dev/null; then
            echo "run-under-openbox: openbox did not start" >&2
            exit 1
        fi
        sleep 0.1
    done
    status=0
    "$@" || status=$?
    kill "$wm" 2>/dev/null || true
    wait "$wm" 2>/dev/null || true
    exit "$status"
' run-under-openbox "$@"
