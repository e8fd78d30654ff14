#!/bin/sh
# The real studio run by an ordinary account with a user private group (as Debian's useradd makes it) under
# umask 002, so that its folders are group-writable: with the XDG folders, a custom language pack's folder
# and the autostart folder at 0775, nothing is refused and the autostart folder keeps its mode; once a
# second account joins that group, the language choice kept there is refused with a message in the
# studio's language (French here) that names the other member. Needs root to make the accounts, which go again at the end.
#   as-other-user.sh <vederirur binary> <network module> studio-private-group.sh
set -u

if [ "${VEDERIRUR_PRIVATE_GROUP_INNER:-}" = 1 ]; then
    # As the account, inside the display and the bus: one start of the studio in the folder $1.
    umask 002
    dir=$1
    HOME=$dir/home XDG_CONFIG_HOME=$dir/config XDG_DATA_HOME=$dir/data XDG_CACHE_HOME=$dir/cache \
        XDG_STATE_HOME=$dir/state LANGUAGE=fr LANG=fr_FR.UTF-8 LC_ALL=fr_FR.UTF-8 \
        "$VEDERIRUR_STUDIO" >"$dir/studio.out" 2>&1 &
    studio=$!
    window=$(timeout 90 xdotool search --sync --onlyvisible --pid "$studio" 2>/dev/null | head -n 1)
    status=0
    if [ -z "$window" ]; then
        echo "FAIL: no studio window appeared" >&2
        cat "$dir/studio.out" >&2
        status=1
    fi
    # The pack is read once the window shows its texts: wait for its line (or the refusal) before the kill.
    for _ in $(seq 100); do
        grep -qs "$2" "$dir/studio.out" "$dir"/data/ZivurerOr/VedeRirur/logs/*.log && break
        sleep 0.2
    done
    kill "$studio" 2>/dev/null
    wait "$studio" 2>/dev/null
    exit "$status"
fi

if [ "$(id -u)" != 0 ]; then
    echo "skipped: making the accounts with a private group needs root"
    exit 77
fi
if ! command -v useradd >/dev/null 2>&1 || ! command -v setpriv >/dev/null 2>&1 ||
    ! grep -qs '^USERGROUPS_ENAB[[:space:]]*yes' /etc/login.defs; then
    echo "skipped: no useradd or setpriv, or useradd makes no private groups here (USERGROUPS_ENAB)"
    exit 77
fi

account=vrpg$$
second=vrps$$
root=$(mktemp -d)
cleanup() {
    # What the account left running (its session bus) goes first: userdel refuses an account in use.
    pkill -KILL -u "$account" 2>/dev/null
    for _ in $(seq 50); do
        pgrep -u "$account" >/dev/null 2>&1 || break
        sleep 0.1
    done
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

# The folders as the account makes them with mkdir -p under umask 002, the studio's autostart entry and a
# custom French pack in them.
make_case() {
    dir=$root/$1
    (
        umask 002
        mkdir -p "$dir/home" "$dir/config/autostart" "$dir/data/ZivurerOr/Localizations/Custom" "$dir/cache" \
            "$dir/state"
        printf '{"Launch at login": "Lancer (pack perso)"}\n' >"$dir/data/ZivurerOr/Localizations/Custom/fr.json"
        printf '[Desktop Entry]\nType=Application\nName=VedeRirur\nExec=%s\nX-GNOME-Autostart-enabled=true\n' \
            "$VEDERIRUR_STUDIO" >"$dir/config/autostart/com.zivureror.VedeRirur.desktop"
    )
    chown -R "$account:$account" "$dir"
}

run_case() {
    VEDERIRUR_AS_ACCOUNT=$account "$VEDERIRUR_TESTS/as-other-user.sh" --as-user \
        env VEDERIRUR_PRIVATE_GROUP_INNER=1 dbus-run-session -- "$VEDERIRUR_TESTS/run-under-x11.sh" "$0" \
        "$root/$1" "$2"
}

status=0
make_case private
before=$(stat -c %a "$root/private/config/autostart")
run_case private "launched (Linux" || status=1
out=$root/private/studio.out
logs=$root/private/data/ZivurerOr/VedeRirur/logs
if grep -qs -e "refused" -e "Language pack skipped" "$out" "$logs"/*.log; then
    echo "FAIL (private group): a folder of the account's private group was refused" >&2
    cat "$out" >&2
    status=1
fi
if ! ls "$logs"/*.log >/dev/null 2>&1; then
    echo "FAIL (private group): no log file in $logs" >&2
    status=1
fi
after=$(stat -c %a "$root/private/config/autostart")
if [ "$before" != "$after" ]; then
    echo "FAIL (private group): the autostart folder went from $before to $after" >&2
    status=1
fi
echo "private group: XDG folders $(stat -c %a "$root/private/config"), autostart $before -> $after," \
    "pack folder $(stat -c %a "$root/private/data/ZivurerOr/Localizations/Custom")"

# A second member in the group: the configuration folder is others' to change.
usermod -a -G "$account" "$second"
make_case shared
# The data folder the account's alone, so the log (and the message it records) has its file; the studio's own
# folders below it are tightened, not refused.
chmod 755 "$root/shared/data"
run_case shared "Votre choix de langue ne peut pas être conservé" || status=1
out=$root/shared/studio.out
if ! grep -qs "Votre choix de langue ne peut pas être conservé" "$out" "$root"/shared/data/ZivurerOr/VedeRirur/logs/*.log ||
    ! grep -qs "$second" "$out" "$root"/shared/data/ZivurerOr/VedeRirur/logs/*.log; then
    echo "FAIL (shared group): no refusal of the language choice in French naming the other member" >&2
    cat "$out" >&2
    status=1
fi
echo "shared group: $(grep -h "Votre choix de langue" "$root"/shared/data/ZivurerOr/VedeRirur/logs/*.log | head -n 1)"
echo "shared group: studio's folders below data now $(stat -c %a "$root/shared/data/ZivurerOr")" \
    "$(stat -c %a "$root/shared/data/ZivurerOr/Localizations") $(stat -c %a "$root/shared/data/ZivurerOr/Localizations/Custom")"
exit "$status"
