#!/bin/sh
# Each end-to-end script run as CTest runs it, with the studio replaced by a stub that ends at once: the script
# must fail (status 1) with the stub's output in what it prints, and do so as soon as the stub is gone. A skip
# (77) passes only where the script skipped before it started the stub (no accessibility bus, no pyatspi, not
# root): once the studio has run, nothing it does is a skip.
#   studio-scripts-dead-studio.sh <vederirur binary> <network module> <x11_window_shot>
#       <fake_status_notifier_watcher> <silent_bus_name_owner>
set -u
studio=$1
module=$2
shot=$3
watcher=$4
owner=$5
here=$(cd "$(dirname "$0")" && pwd)

# The stub in a tree laid out as the studio's (as-other-user.sh copies the network module and the packs from
# beside it). It leaves a mark in a folder every account may write: the scripts run it as other users.
stage=$(mktemp -d /tmp/vederirur-dead-studio.XXXXXX)
trap 'rm -rf "$stage"' EXIT
trap 'exit 143' TERM
trap 'exit 130' INT
chmod 755 "$stage"
marks=$stage/marks
mkdir -m 1777 "$marks"
prefix=$(cd "$(dirname "$studio")/.." && pwd)
module=$(cd "$(dirname "$module")" && pwd)/${module##*/}
stub_module=$stage/${module#"$prefix"/}
mkdir -p "$stage/bin" "$stage/share" "$(dirname "$stub_module")" "$stage/home"
: >"$stub_module"
cp -R "$prefix/share/vederirur" "$stage/share/vederirur"
stub=$stage/bin/vederirur
cat >"$stub" <<EOF
#!/bin/sh
: >"$marks/started.\$\$"
echo "stub studio: started and ended at once"
exit 3
EOF
chmod -R a+rX "$stage"
chmod 755 "$stub"

status=0
# expect_failure <name> <command...>: runs the command and checks how it ended.
expect_failure() {
    name=$1
    shift
    rm -f "$marks"/*
    result=0
    "$@" >"$stage/$name.log" 2>&1 </dev/null || result=$?
    ran=$(ls -A "$marks")
    if [ "$result" = 77 ] && [ -z "$ran" ]; then
        echo "$name: skipped before the studio started: $(grep -i -m 1 'skip' "$stage/$name.log")"
    elif [ "$result" = 1 ] && [ -n "$ran" ] &&
        grep -q '^stub studio: started and ended at once$' "$stage/$name.log"; then
        echo "$name: failed, with the studio's output"
    else
        if [ -z "$ran" ]; then
            why="the studio never started"
        else
            why="the studio had started"
        fi
        echo "FAIL ($name): exited $result ($why), not 1 with the studio's output:" >&2
        cat "$stage/$name.log" >&2
        status=1
    fi
}

in_session() {
    dbus-run-session -- "$here/run-under-x11.sh" "$@"
}
as_other_user() {
    "$here/as-other-user.sh" "$stub" "$stub_module" "$@"
}

expect_failure studio-x11-session.sh in_session "$here/studio-x11-session.sh" "$stub" "$shot"
expect_failure studio-accessibility-tree.sh in_session "$here/studio-accessibility-tree.sh" "$stub" "$watcher"
# The reader alone, handed a studio that has ended (the shell script above fails before the reader starts).
expect_failure studio-accessibility-tree.py in_session sh -c \
    '"$1" & pid=$!; wait "$pid"; exec /usr/bin/python3 -B "$2" "$pid"' sh "$stub" "$here/studio-accessibility-tree.py"
expect_failure studio-unanswering-instance.sh as_other_user studio-unanswering-instance.sh "$owner"
expect_failure studio-planted-files.sh as_other_user studio-planted-files.sh
expect_failure studio-private-group.sh as_other_user studio-private-group.sh "$shot"
# The private group's driver alone, as whoever runs this (its shell script needs root).
mkdir "$stage/case"
expect_failure studio-private-group.py env HOME="$stage/home" XDG_DATA_HOME="$stage/home/data" \
    VEDERIRUR_STUDIO="$stub" dbus-run-session -- "$here/run-under-x11.sh" /usr/bin/python3 -B \
    "$here/studio-private-group.py" round-trip "$stage/case"
exit "$status"
