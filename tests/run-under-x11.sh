#!/bin/sh
# Runs a command on a private Xvfb display with openbox as its window manager, for the tests where key
# grabs, focus or the window manager matter. Answers the command's exit status, or 1 where the command left
# a key or pointer button down (checked by $VEDERIRUR_NOTHING_HELD, where set).
set -eu
if [ "${VEDERIRUR_INSIDE_XVFB:-}" != 1 ]; then
    VEDERIRUR_INSIDE_XVFB=1 exec xvfb-run -a -s "-screen 0 1280x800x24 -nolisten tcp" "$0" "$@"
fi
# Openbox's own settings, but without the desktop-name popup: it lingers in the screen's middle after a
# desktop switch and takes the pointer from the windows under it.
config=$(mktemp)
wm_out=$(mktemp)
sed 's#<popupTime>[0-9]*</popupTime>#<popupTime>0</popupTime>#' /etc/xdg/openbox/rc.xml >"$config"
openbox --sm-disable --config-file "$config" >"$wm_out" 2>&1 &
wm=$!
trap 'kill "$wm" 2>/dev/null || true; rm -f "$config" "$wm_out"' EXIT
# Wait (at most 20 s) until openbox has announced itself on the root window.
tries=0
until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
    tries=$((tries + 1))
    if [ "$tries" -gt 200 ] || ! kill -0 "$wm" 2>/dev/null; then
        echo "run-under-x11.sh: openbox did not start on $DISPLAY:" >&2
        cat "$wm_out" >&2
        exit 1
    fi
    sleep 0.1
done
status=0
"$@" || status=$?
# A key or button still down means a release went astray: what ran after it met a held, repeating key.
if [ -n "${VEDERIRUR_NOTHING_HELD:-}" ] && ! "$VEDERIRUR_NOTHING_HELD" && [ "$status" -eq 0 ]; then
    status=1
fi
exit "$status"
