#!/bin/sh
# The real studio on X11, run inside run-under-x11.sh on a private session bus (dbus-run-session) with
# temporary XDG folders: the global hotkeys restore a minimised studio and run Paste & Detect or the colour
# pick, and a second launch only fronts the first.
#   studio-x11-session.sh <vederirur binary> <x11_window_shot binary>
# With VEDERIRUR_SCREENSHOT_DIR set, the studio window is saved there as studio-x11-en.png.
set -u
bin=$1
shot=$2
. "$(dirname "$0")/studio-session-env.sh"
. "$(dirname "$0")/studio-window.sh"
jwt=eyJhbGciOiJIUzI1NiIsInR5cCI6IkpXVCJ9.eyJzdWIiOiIxMjM0NTY3ODkwIiwibmFtZSI6IkpvaG4gRG9lIiwiaWF0IjoxNTE2MjM5MDIyfQ.SflKxwRJSMeKKF2QT4fwpMeJf36POk6yJV_adQssw5c
studio=
clip=
cleanup() {
    for pid in $clip $studio; do
        kill "$pid" 2>/dev/null || true
    done
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
# Polls the condition (a shell command) every 0.1 s for up to 20 s.
await() {
    tries=0
    until eval "$1"; do
        tries=$((tries + 1))
        [ "$tries" -gt 200 ] && return 1
        sleep 0.1
    done
}
hidden() { xprop -id "$window" _NET_WM_STATE 2>/dev/null | grep -q _NET_WM_STATE_HIDDEN; }
active() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$window" ] && ! hidden; }
logged() { [ -f "$log" ] && grep -qF -- "$1" "$log"; }
minimise() {
    xdotool windowminimize "$window"
    await hidden || fail "the studio did not minimise"
}

"$bin" >"$work/studio.out" 2>&1 &
studio=$!
window=$(studio_window "$studio" 30 --name '^VedeRirur — by ZivurerOr$')
if [ -z "$window" ]; then
    cat "$work/studio.out" >&2
    echo "FAIL: no studio window appeared" >&2
    exit 1
fi
await active || fail "the studio is not active after launch"
# Docks pair the window with its launcher through the entry's StartupWMClass, the class of WM_CLASS.
class=$(sed -n 's/^StartupWMClass=//p' "$(dirname "$0")/../app/install/com.zivureror.VedeRirur.desktop")
wm_class=$(xprop -id "$window" WM_CLASS)
case "$wm_class" in
*", \"$class\"") ;;
*) fail "the window's $wm_class does not end in the launcher's StartupWMClass \"$class\"" ;;
esac
await 'logged "launched (Linux"' || fail "no launch line"
# The delegate fronts the studio 0.1 s after the launch line; a minimise before that would be undone.
sleep 0.5

if [ -n "${VEDERIRUR_SCREENSHOT_DIR:-}" ]; then
    sleep 1
    mkdir -p "$VEDERIRUR_SCREENSHOT_DIR"
    "$shot" "$window" "$VEDERIRUR_SCREENSHOT_DIR/studio-x11-en.png" || fail "no screenshot"
fi

# Super+Alt+T: the studio comes back from minimised, and Paste & Detect routes the clipboard's token.
minimise
printf '%s' "$jwt" | xclip -selection clipboard -quiet >/dev/null 2>&1 &
clip=$!
sleep 0.5
xdotool key super+alt+t
await active || fail "Super+Alt+T did not restore and activate the studio"
await 'logged "Paste & Detect matched JWT (HS256) -> jwtInspector"' || fail "Paste & Detect did not route the JWT"

# Super+Alt+P: the colour pick starts without opening the studio; Escape ends it.
xdotool key super+alt+p
await 'logged "Started screen color loupe eyedropper (openStudio=false)"' || fail "Super+Alt+P started no pick"
sleep 0.5
xdotool key Escape

# A second launch fronts the first and leaves.
await active || xdotool windowactivate "$window"
minimise
timeout 30 "$bin" >"$work/second.out" 2>&1
second=$?
[ "$second" -eq 0 ] || {
    cat "$work/second.out" >&2
    fail "the second launch exited $second"
}
await active || fail "the second launch did not restore and activate the studio"
kill -0 "$studio" 2>/dev/null || fail "the first studio is gone"
running=$(ps -o comm= --ppid $$ | grep -c '^vederirur$')
[ "$running" -eq 1 ] || fail "$running studio processes run"
launches=$(grep -c "launched (Linux" "$log")
[ "$launches" -eq 1 ] || fail "$launches launch lines in the log"

# Quit from the command menu's chord ends the one process.
xdotool key ctrl+q
await '! kill -0 "$studio" 2>/dev/null' || fail "Ctrl+Q did not quit"
wait "$studio"
status=$?
studio=
[ "$status" -eq 0 ] || fail "the studio exited $status"
"$VEDERIRUR_NOTHING_HELD" || fail "a key or button is left down"

if [ "$failures" -ne 0 ]; then
    echo "--- studio output" >&2
    cat "$work/studio.out" >&2
    echo "--- log" >&2
    cat "$log" >&2
    exit 1
fi
echo "studio X11 session: all checks passed"
