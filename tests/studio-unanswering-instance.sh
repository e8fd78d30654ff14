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

# --- An Arabic launch: its message is laid out right to left, and only a key pressed in it closes it ---
# The button stands left of the texts, as AT-SPI places them, and each text runs right to left from the right
# edge, the heading too, which starts with the Latin "VedeRirur" (where pyatspi and the accessibility bus are
# there). A Return or Space already down when the message appears (still held from starting the launch)
# does not close it when it is let go; a fresh press does. Space goes to the focused button itself.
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

# Where a text's characters stand: the boxes of its first and last, and the right edge of the rightmost.
def characters(node):
    text = node.queryText()
    count = text.characterCount
    boxes = [text.getCharacterExtents(i, pyatspi.DESKTOP_COORDS) for i in range(count)]
    boxes = [b for b in boxes if b[2] > 0 and b[3] > 0]
    if len(boxes) != count or count < 2:
        return None
    return boxes[0], boxes[-1], max(b[0] + b[2] for b in boxes)

headings = [t for t in texts if atspi.clean(t.name).startswith("VedeRirur")]
if not headings:
    print("no heading starting with \"VedeRirur\" among %r" % [atspi.clean(t.name) for t in texts])
    sys.exit(1)
for node in texts:
    name = atspi.clean(node.name)
    placed = characters(node)
    if placed is None:
        print("%r does not tell where its characters stand" % name)
        sys.exit(1)
    first, last, right = placed
    edge = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    if node in headings and first[0] + first[2] / 2.0 <= last[0] + last[2] / 2.0:
        print("the heading %r reads left to right: its first character at x=%d, its last at x=%d"
              % (name, first[0], last[0]))
        sys.exit(1)
    if abs(edge.x + edge.width - right) > 2:
        print("%r is not aligned right: its text ends at x=%d, the text's box at x=%d"
              % (name, right, edge.x + edge.width))
        sys.exit(1)
PY
}
# $1: the key (an xdotool key name); $2: whether the layout is checked.
arabic_message_takes_only_its_own_key() {
    xdotool keydown "$1"
    LANGUAGE=ar QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$bin" >"$work/launch.out" 2>&1 &
    launch=$!
    message=$(timeout 90 xdotool search --sync --onlyvisible --pid "$launch" 2>/dev/null | head -n 1)
    [ -n "$message" ] && xdotool windowactivate --sync "$message" 2>/dev/null
    # Held a while with the message in front: the key's repeats reach it.
    sleep 1
    xdotool keyup "$1"
    [ -n "$message" ] || fail "no Arabic message window appeared"
    sleep 1
    kill -0 "$launch" 2>/dev/null || fail "a $1 held since before the message closed it"
    if [ "$2" = checked ]; then
        why=$(message_mirrored "$launch") || fail "the Arabic message is not laid out right to left: $why"
        [ -n "$why" ] && echo "$why"
    fi
    xdotool key "$1"
    await_launch_end 200 "a $1 pressed in the Arabic message did not close it"
    [ "$status" -eq 1 ] || fail "the Arabic launch exited $status, not 1"
}
arabic_message_takes_only_its_own_key Return checked
arabic_message_takes_only_its_own_key space unchecked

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
