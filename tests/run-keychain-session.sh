#!/bin/sh
# Runs the keychain tests against a real gnome-keyring-daemon on a private session bus, with HOME and every
# XDG folder in a temporary folder and no display, so the developer's own keyring and bus are never touched.
# The test command runs once per phase; each test case runs only in the phase named by
# VEDERIRUR_KEYCHAIN_SESSION and skips in the others:
#   unlocked    a fresh login keyring, unlocked with a password
#   locked      the same keyring, its daemon started without --unlock
#   reunlocked  the same keyring unlocked again (what the locked phase must not have changed)
#   nokeyring   a fresh home whose daemon was started without --unlock: no login keyring at all
#   nobus       DBUS_SESSION_BUS_ADDRESS names a socket where nothing listens
# Afterwards no file under the temporary folder, logs included, may hold a test secret in the clear.
set -eu
password=vederirur-keychain-test
marker=VzKcSecretMarker

if [ -n "${VEDERIRUR_KEYCHAIN_PHASE_ROOT:-}" ]; then
    # Inside the private bus of one phase.
    home=$VEDERIRUR_KEYCHAIN_PHASE_ROOT
    export HOME="$home/home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" \
        XDG_CACHE_HOME="$home/cache" XDG_STATE_HOME="$home/state" XDG_RUNTIME_DIR="$home/runtime"
    unset DISPLAY WAYLAND_DISPLAY XDG_CONFIG_DIRS XDG_DATA_DIRS
    mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_STATE_HOME" "$XDG_RUNTIME_DIR"
    chmod 700 "$XDG_RUNTIME_DIR"
    case "$VEDERIRUR_KEYCHAIN_SESSION" in
    unlocked | reunlocked)
        printf '%s' "$password" | gnome-keyring-daemon --unlock --components=secrets >/dev/null
        ;;
    locked | nokeyring)
        gnome-keyring-daemon --start --components=secrets >/dev/null 2>&1
        ;;
    nobus)
        export DBUS_SESSION_BUS_ADDRESS="unix:path=$home/nothing-listens-here"
        ;;
    esac
    exec "$@"
fi

root=$(mktemp -d "${TMPDIR:-/tmp}/vederirur-keychain.XXXXXX")
trap 'rm -rf "$root"' EXIT
status=0
run_phase() {
    phase=$1
    folder=$2
    shift 2
    echo "== keychain session: $phase" >&2
    VEDERIRUR_KEYCHAIN_SESSION=$phase VEDERIRUR_KEYCHAIN_PHASE_ROOT="$root/$folder" \
        VEDERIRUR_KEYCHAIN_MARKER=$marker dbus-run-session -- "$0" "$@" >"$root/$phase.log" 2>&1 || status=1
    cat "$root/$phase.log"
}
run_phase unlocked keyring "$@"
run_phase locked keyring "$@"
run_phase reunlocked keyring "$@"
run_phase nokeyring empty "$@"
run_phase nobus nobus "$@"
if grep -r -l -a -e "$marker" "$root"; then
    echo "run-keychain-session.sh: a test secret is readable in the files above" >&2
    status=1
fi
exit "$status"
