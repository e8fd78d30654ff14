#!/bin/sh
# The real studio run by an ordinary account with a user private group (as Debian's useradd makes it) under
# umask 002, driven through its accessibility tree by studio-private-group.py:
#   fresh    only the home folder: French picked, a tool pinned and Launch at login ticked are all kept
#            across Ctrl+Q and a new start;
#   loose    the XDG folders, the autostart folder and a custom pack's folder made with mkdir -p (0775):
#            the same round trip, the custom pack's text shown, and the XDG and autostart folders keep
#            their mode while the studio's own are 0700;
#   waits    choices made while `flock` holds their locks are saved once the locks go, and one still held at
#            Ctrl+Q is told in a message window and on standard error;
#   shared   a second account joins the group: the studio (in French) says in a French toast, shown whole
#            within the window, that the folder is others' to change, naming that account; and over the
#            loose case's folders, now shared too, every refused choice is told and Launch at login shows
#            ticked and unavailable.
# Needs root to make the accounts, which go again at the end.
#   as-other-user.sh <vederirur binary> <network module> studio-private-group.sh <x11_window_shot binary>
# With VEDERIRUR_SCREENSHOT_DIR set, the shared case's window is saved there as refusal-toast-fr.png.
set -u
shot_tool=$1

if [ "$(id -u)" != 0 ]; then
    echo "skipped: making the accounts with a private group needs root"
    exit 77
fi
if ! command -v useradd >/dev/null 2>&1 || ! command -v setpriv >/dev/null 2>&1 ||
    ! grep -qs '^USERGROUPS_ENAB[[:space:]]*yes' /etc/login.defs; then
    echo "skipped: no useradd or setpriv, or useradd makes no private groups here (USERGROUPS_ENAB)"
    exit 77
fi
if ! /usr/bin/python3 -B -c 'import pyatspi' 2>/dev/null; then
    echo "skipped: python3-pyatspi is not installed"
    exit 77
fi

# Pinned screenshots name the same accounts and folder in every run, so their text is the same.
if [ "${VEDERIRUR_PINNED_SCREENSHOTS:-}" = 1 ]; then
    account=vrpgpin
    second=vrpspin
    root=/tmp/vederirur-private-group
    mkdir "$root" || exit 1
else
    account=vrpg$$
    second=vrps$$
    root=$(mktemp -d)
fi
# Waits up to $1 tenths of a second for the account to run nothing.
account_idle() {
    for _ in $(seq "$1"); do
        pgrep -u "$account" >/dev/null 2>&1 || return 0
        sleep 0.1
    done
    return 1
}
cleanup() {
    # What the account left running goes first: userdel refuses an account in use. The display server
    # quits after its session and removes its lock in /tmp on the way; anything left is ended after that.
    if ! account_idle 50; then
        pkill -TERM -u "$account" 2>/dev/null
        account_idle 20 || pkill -KILL -u "$account" 2>/dev/null
        account_idle 50
    fi
    userdel "$second" 2>/dev/null
    userdel "$account" 2>/dev/null
    groupdel "$account" 2>/dev/null
    groupdel "$second" 2>/dev/null
    rm -rf "$root"
}
trap cleanup EXIT
trap 'exit 143' TERM
trap 'exit 130' INT
if ! useradd -M -U -s /usr/sbin/nologin "$account" || ! useradd -M -U -s /usr/sbin/nologin "$second"; then
    echo "skipped: useradd could not make the test accounts"
    exit 77
fi
chmod 755 "$root"
mkdir -m 755 "$root/bin"
cp "$shot_tool" "$root/bin/x11_window_shot"
chmod 755 "$root/bin/x11_window_shot"

status=0
fail() {
    echo "FAIL ($case): $*" >&2
    status=1
}
mode() { stat -c %a "$1" 2>/dev/null || echo none; }

# The case's folder, made by the account under umask 002: its home, its XDG folders where the case has them
# already, and its own run-time folder.
make_case() {
    case=$1
    dir=$root/$case
    mkdir -m 755 "$dir"
    mkdir -m 700 "$root/run-$case"
    chown "$account:$account" "$dir" "$root/run-$case"
    (
        umask 002
        mkdir -p "$dir/home"
        if [ "$case" != fresh ]; then
            mkdir -p "$dir/config/autostart" "$dir/data" "$dir/cache" "$dir/state"
        fi
    )
    chown -R "$account:$account" "$dir"
}

# Runs studio-private-group.py as the account under umask 002, on a private display and session bus, with
# the case's home and run-time folder and the settings in $1 (NAME=value words: the language, the XDG
# folders); the other arguments are the script's. A case that cannot run (no accessibility bus or pyatspi,
# found before the studio starts) ends the test: skipped, or failed where an earlier case failed.
drive() {
    settings=$1
    shift
    result=0
    # shellcheck disable=SC2086 # $settings is words on purpose
    env -u XDG_CONFIG_HOME -u XDG_DATA_HOME -u XDG_CACHE_HOME -u XDG_STATE_HOME -u DESKTOP_STARTUP_ID \
        -u XDG_ACTIVATION_TOKEN HOME="$dir/home" XDG_RUNTIME_DIR="$root/run-$case" $settings \
        VEDERIRUR_AS_ACCOUNT="$account" "$VEDERIRUR_TESTS/as-other-user.sh" --as-user sh -c 'umask 002 && exec "$@"' \
        sh dbus-run-session -- "$VEDERIRUR_TESTS/run-under-x11.sh" /usr/bin/python3 -B \
        "$VEDERIRUR_TESTS/studio-private-group.py" "$@" || result=$?
    if [ "$result" = 77 ]; then
        [ "$status" = 0 ] && exit 77
        echo "FAIL: $case could not run, after an earlier case failed" >&2
        exit 1
    fi
    [ "$result" = 0 ] || status=1
}

english="LANGUAGE=en LANG=en_US.UTF-8 LC_ALL=en_US.UTF-8"
# Nothing refused in a folder of the account's own: no line of the log's "files" category (where every
# refusal goes), whichever language it is in.
no_refusal_logged() {
    logs=$(find "$dir" -name '*.log' -path '*ZivurerOr/VedeRirur/logs/*')
    # shellcheck disable=SC2086 # one word a file
    if [ -z "$logs" ]; then
        fail "no log file under $dir"
    elif grep -h '"category": *"files"' $logs; then
        fail "a folder of the account's private group was refused"
    fi
}

# The folders the studio keeps its files in, below the config, data and cache folders given: its own, 0700.
own_folders_private() {
    for own in "$1/ZivurerOr" "$1/VedeRirur" "$2/ZivurerOr/VedeRirur/logs" "$3/vederirur"; do
        [ "$(mode "$own")" = 700 ] || fail "the studio's own folder $own is $(mode "$own"), not 700"
    done
}

# Fresh: only the home folder; the studio makes the rest.
make_case fresh
drive "$english" round-trip "$dir"
no_refusal_logged
config=$dir/home/.config
[ -f "$config/autostart/com.zivureror.VedeRirur.desktop" ] || fail "no autostart entry after ticking the box"
own_folders_private "$config" "$dir/home/.local/share" "$dir/home/.cache"
echo "fresh: home $(mode "$dir/home"), .config $(mode "$config"), .local/share $(mode "$dir/home/.local/share")," \
    ".cache $(mode "$dir/home/.cache"), autostart $(mode "$config/autostart"), the studio's own folders 700"

# Loose: the XDG folders made before the studio's first start, at 0775, and a custom French pack: a copy of
# the shipped one with the box's text changed.
make_case loose
shipped=$(dirname "$VEDERIRUR_STUDIO")/../share/vederirur/Localizations/fr.json
(
    umask 002
    mkdir -p "$dir/data/ZivurerOr/Localizations/Custom"
    /usr/bin/python3 -B -c '
import json, sys
pack = json.load(open(sys.argv[1], encoding="utf-8"))
pack["strings"]["Launch at login"] = "Lancer à la connexion (pack perso)"
json.dump(pack, open(sys.argv[2], "w", encoding="utf-8"), ensure_ascii=False)' \
        "$shipped" "$dir/data/ZivurerOr/Localizations/Custom/fr.json"
)
chown -R "$account:$account" "$dir"
xdg="XDG_CONFIG_HOME=$dir/config XDG_DATA_HOME=$dir/data XDG_CACHE_HOME=$dir/cache XDG_STATE_HOME=$dir/state"
before="$(mode "$dir/config") $(mode "$dir/data") $(mode "$dir/cache") $(mode "$dir/state")"
autostart_before=$(mode "$dir/config/autostart")
drive "$english $xdg" round-trip "$dir"
no_refusal_logged
after="$(mode "$dir/config") $(mode "$dir/data") $(mode "$dir/cache") $(mode "$dir/state")"
[ "$before" = "775 775 775 775" ] || fail "the XDG folders were made $before, not 775"
[ "$after" = "$before" ] || fail "the XDG folders went from $before to $after"
[ "$(mode "$dir/config/autostart")" = "$autostart_before" ] ||
    fail "the autostart folder went from $autostart_before to $(mode "$dir/config/autostart")"
[ -f "$dir/config/autostart/com.zivureror.VedeRirur.desktop" ] || fail "no autostart entry after ticking the box"
own_folders_private "$dir/config" "$dir/data" "$dir/cache"
# The custom pack's folder is the user's, made by the user: read, not changed.
custom=$dir/data/ZivurerOr/Localizations/Custom
[ "$(mode "$custom")" = 775 ] || fail "the custom pack's folder went from 775 to $(mode "$custom")"
echo "loose: XDG folders $before -> $after, autostart $autostart_before -> $(mode "$dir/config/autostart")," \
    "custom pack folder $(mode "$custom"), the studio's own folders 700"

# Waits: choices made while other programs hold their locks, then quitting while one still waits.
make_case waits
drive "$english" waits "$dir"
echo "waits: choices made under held locks saved once free, and told at quit when not"

# Shared: a second member in the group; the studio in French.
usermod -a -G "$account" "$second"
make_case shared
shot=
if [ -n "${VEDERIRUR_SCREENSHOT_DIR:-}" ]; then
    shot="$root/bin/x11_window_shot $dir/refusal-toast-fr.png"
fi
xdg="XDG_CONFIG_HOME=$dir/config XDG_DATA_HOME=$dir/data XDG_CACHE_HOME=$dir/cache XDG_STATE_HOME=$dir/state"
# shellcheck disable=SC2086 # $shot is the tool and its file, or nothing
drive "LANGUAGE=fr LANG=fr_FR.UTF-8 LC_ALL=fr_FR.UTF-8 $xdg" refused "$dir" "$second" $shot
if [ -n "$shot" ]; then
    mkdir -p "$VEDERIRUR_SCREENSHOT_DIR"
    cp "$dir/refusal-toast-fr.png" "$VEDERIRUR_SCREENSHOT_DIR/" || fail "no screenshot"
fi
# Shared afterwards: the loose case's folders, whose group now holds the second member. Launch at login,
# ticked there before, shows ticked and unavailable; each choice that cannot be kept is told.
case=loose
dir=$root/loose
xdg="XDG_CONFIG_HOME=$dir/config XDG_DATA_HOME=$dir/data XDG_CACHE_HOME=$dir/cache XDG_STATE_HOME=$dir/state"
drive "$english $xdg" told-each-time "$dir"

exit "$status"
