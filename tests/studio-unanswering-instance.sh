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
window=$(timeout 90 xdotool search --sync --onlyvisible --pid "$launch" 2>/dev/null | head -n 1)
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
