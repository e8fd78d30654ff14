#!/bin/sh
# The real studio's accessibility tree over AT-SPI, run inside run-under-x11.sh on a private session bus
# (dbus-run-session), which starts the accessibility bus on demand. A stand-in tray host on that bus gives the
# studio its tray icon, so the popover can be opened. Skipped (77) where that bus or pyatspi is missing.
#   studio-accessibility-tree.sh <vederirur binary> <fake_status_notifier_watcher binary>
set -u
bin=$1
watcher_bin=$2
. "$(dirname "$0")/studio-session-env.sh"
. "$(dirname "$0")/studio-window.sh"
studio=
watcher=
# A studio stuck in a query does not answer SIGTERM: it is killed outright after a while.
stop() {
    [ -n "$1" ] || return 0
    kill "$1" 2>/dev/null || return 0
    tries=0
    while kill -0 "$1" 2>/dev/null && [ "$tries" -lt 50 ]; do
        tries=$((tries + 1))
        sleep 0.1
    done
    kill -KILL "$1" 2>/dev/null
}
cleanup() {
    stop "$studio"
    stop "$watcher"
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
if ! /usr/bin/python3 -B -c 'import pyatspi' 2>/dev/null; then
    echo "SKIP: python3-pyatspi is not installed"
    exit 77
fi
if ! dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null 2>&1; then
    echo "SKIP: the accessibility bus (at-spi2-core) does not start"
    exit 77
fi
"$watcher_bin" >"$work/watcher.out" 2>&1 &
watcher=$!
tries=0
until grep -q '^ready' "$work/watcher.out"; do
    tries=$((tries + 1))
    if [ "$tries" -gt 200 ] || ! kill -0 "$watcher" 2>/dev/null; then
        cat "$work/watcher.out" >&2
        echo "FAIL: the stand-in tray host did not start" >&2
        exit 1
    fi
    sleep 0.1
done
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
"$bin" >"$work/studio.out" 2>&1 &
studio=$!
if [ -z "$(studio_window "$studio" 30 --name '^VedeRirur — by ZivurerOr$')" ]; then
    cat "$work/studio.out" >&2
    echo "FAIL: no studio window appeared" >&2
    exit 1
fi
status=0
# pyatspi was there before the studio started: from here on, a run that cannot go on fails.
/usr/bin/python3 -B "$(dirname "$0")/studio-accessibility-tree.py" "$studio" || status=1
if ! "$VEDERIRUR_NOTHING_HELD" && [ "$status" -eq 0 ]; then
    status=1
fi
if [ "$status" -eq 1 ]; then
    echo "--- studio output" >&2
    cat "$work/studio.out" >&2
fi
exit "$status"
