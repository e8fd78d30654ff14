#!/bin/sh
# A launch of the real studio while a hung process holds the studio's bus name (it owns the name, takes the
# Activate call and never answers): after the activation's timeout the launch shows a message window of its
# own, logs why, and exits 1 once the window is closed; a stopped studio that goes on takes over from that
# message. As an ordinary user, on a private display and bus.
#   as-other-user.sh <vederirur binary> <network module> studio-unanswering-instance.sh <silent_bus_name_owner>
set -u
if [ "${VEDERIRUR_UNANSWERING_INNER:-}" != 1 ]; then
    # The owner runs as the same user, from a copy that user can read.
    stage=$(mktemp -d)
    trap 'rm -rf "$stage"' EXIT
    cp "$1" "$stage/silent_bus_name_owner" || exit 1
    chmod -R a+rX "$stage"
    "$VEDERIRUR_TESTS/as-other-user.sh" --as-user env VEDERIRUR_UNANSWERING_INNER=1 \
        dbus-run-session -- "$VEDERIRUR_TESTS/run-under-x11.sh" "$0" "$stage/silent_bus_name_owner"
    exit
fi
bin=$VEDERIRUR_STUDIO
owner_bin=$1
. "$(dirname "$0")/studio-session-env.sh"
. "$(dirname "$0")/studio-window.sh"
owner=
launch=
cleanup() {
    # A stopped studio takes the signal only once it goes on.
    for pid in $launch $owner; do
        kill "$pid" 2>/dev/null || true
        kill -CONT "$pid" 2>/dev/null || true
    done
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*" >&2
    for file in "$work/launch.out" "$log"; do
        [ -f "$file" ] && { echo "--- $file" >&2; cat "$file" >&2; }
    done
    exit 1
}

# Waits at most $1 tenths of a second for the launch to end, else fails with $2; its exit status in `status`.
await_launch_end() {
    tries=0
    while kill -0 "$launch" 2>/dev/null; do
        tries=$((tries + 1))
        [ "$tries" -gt "$1" ] && fail "$2"
        sleep 0.1
    done
    wait "$launch"
    status=$?
    launch=
}

"$owner_bin" com.zivureror.VedeRirur /com/zivureror/VedeRirur >"$work/owner.out" 2>&1 &
owner=$!
tries=0
until grep -q '^ready$' "$work/owner.out" 2>/dev/null; do
    tries=$((tries + 1))
    [ "$tries" -gt 200 ] && fail "the silent owner did not take the name: $(cat "$work/owner.out")"
    sleep 0.1
done

"$bin" >"$work/launch.out" 2>&1 &
launch=$!
# The activation waits 5 s for an answer; a sanitizer build on a busy machine takes longer to get there.
window=$(studio_window "$launch" 90)
[ -n "$window" ] || fail "no message window appeared"
name=$(xdotool getwindowname "$window")
[ "$name" = VedeRirur ] || fail "the window is \"$name\", not the message"
grep -qF 'Already running but did not answer: ' "$log" 2>/dev/null || fail "no log line"
grep -qF 'already running but did not answer' "$work/launch.out" || fail "nothing on standard error"
kill -0 "$launch" 2>/dev/null || fail "the launch ended while its message shows"

# Return presses the window's one button: the launch ends, unsuccessfully, and no studio window came.
xdotool windowactivate --sync "$window" 2>/dev/null || true
xdotool key Return
await_launch_end 200 "the launch did not end after its window was closed"
[ "$status" -eq 1 ] || fail "the launch exited $status, not 1"
grep -q 'launched (Linux' "$log" && fail "the launch started a studio"

# --- An Arabic launch: its message is laid out right to left, and only a Return pressed in it closes it ---
# The button stands left of the texts, as AT-SPI places them (where pyatspi and the accessibility bus are
# there). A Return already down when the message appears (still held from starting the launch) does not close
# it when it is let go; a fresh Return does.
message_mirrored() {
    if ! dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
        >/dev/null 2>&1; then
        echo "the accessibility bus does not start: the layout is not checked"
        return 0
    fi
    /usr/bin/python3 - "$1" "$(dirname "$0")" <<'PY'
import sys
sys.path.insert(0, sys.argv[2])
try:
    import pyatspi
    import studio_atspi as atspi
except ImportError:
    print("pyatspi is missing: the layout is not checked")
    sys.exit(0)

def centre(node):
    box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return box.x + box.width / 2.0

def nodes():
    app = atspi.find_app(int(sys.argv[1]))
    if app is None:
        return None
    found = list(atspi.walk(app))
    buttons = [n for n in found if n.getRole() == pyatspi.ROLE_PUSH_BUTTON]
    texts = [n for n in found if n.getRole() == pyatspi.ROLE_LABEL and atspi.clean(n.name)]
    return (buttons[0], texts) if buttons and texts else None

found = atspi.await_(nodes, 30)
if found is None:
    print("the message's button and texts are not in the accessibility tree")
    sys.exit(1)
button, texts = found
wrong = [atspi.clean(t.name) for t in texts if centre(button) >= centre(t)]
if wrong:
    print("the button is not left of %r" % wrong)
    sys.exit(1)
PY
}
arabic_message_takes_only_its_own_return() {
    xdotool keydown Return
    LANGUAGE=ar QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$bin" >"$work/launch.out" 2>&1 &
    launch=$!
    message=$(timeout 90 xdotool search --sync --onlyvisible --pid "$launch" 2>/dev/null | head -n 1)
    [ -n "$message" ] && xdotool windowactivate --sync "$message" 2>/dev/null
    # Held a while with the message in front: the key's repeats reach it.
    sleep 1
    xdotool keyup Return
    [ -n "$message" ] || fail "no Arabic message window appeared"
    sleep 1
    kill -0 "$launch" 2>/dev/null || fail "a Return held since before the message closed it"
    why=$(message_mirrored "$launch") || fail "the Arabic message is not laid out right to left: $why"
    [ -n "$why" ] && echo "$why"
    xdotool key Return
    await_launch_end 200 "a Return pressed in the Arabic message did not close it"
    [ "$status" -eq 1 ] || fail "the Arabic launch exited $status, not 1"
}
arabic_message_takes_only_its_own_return

# A studio that was stopped and goes on again answers the launch that gave up on it: the launch's message
# closes itself and the launch ends successfully, leaving the studio in front.
stopped_studio_takes_over() {
    kill "$owner" 2>/dev/null
    wait "$owner" 2>/dev/null
    "$bin" >"$work/studio.out" 2>&1 &
    owner=$!
    studio_window=$(timeout 90 xdotool search --sync --onlyvisible --pid "$owner" 2>/dev/null | head -n 1)
    [ -n "$studio_window" ] || fail "the studio showed no window"
    kill -STOP "$owner"
    "$bin" >"$work/launch.out" 2>&1 &
    launch=$!
    message=$(timeout 90 xdotool search --sync --onlyvisible --pid "$launch" 2>/dev/null | head -n 1)
    [ -n "$message" ] || fail "no message window while the studio is stopped"
    kill -CONT "$owner"
    await_launch_end 300 "the launch lives on after the studio answered"
    [ "$status" -eq 0 ] || fail "the launch exited $status after the studio answered, not 0"
    kill -0 "$owner" 2>/dev/null || fail "the studio ended"
    xdotool search --onlyvisible --pid "$owner" >/dev/null 2>&1 || fail "the studio's window is not shown"
}
stopped_studio_takes_over
"$VEDERIRUR_NOTHING_HELD" || fail "a key or button is left down"
echo "unanswering instance: all checks passed"
