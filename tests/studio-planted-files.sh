#!/bin/sh
# The real studio started by an ordinary user with something planted at each file it opens while starting
# (the log, a custom language pack, the settings, the user defaults and their lock, the autostart entry): a
# FIFO, a socket, a device, a dangling link, a link to a file elsewhere, another user's file. The window must
# come up (a wait on a FIFO would keep it away) and no file outside the studio's folders may change. As root,
# the plants are made as root and the studio runs as "nobody", on its own private display and session bus.
#   as-other-user.sh <vederirur binary> <network module> studio-planted-files.sh
set -u

if [ "${VEDERIRUR_PLANTED_INNER:-}" = 1 ]; then
    # Inside the display and the bus, as the ordinary user: one start per case.
    . "$(dirname "$0")/studio-window.sh"
    failures=0
    for dir in "$VEDERIRUR_PLANTED_ROOT"/case-*; do
        name=${dir##*/case-}
        HOME=$dir/home XDG_CONFIG_HOME=$dir/config XDG_DATA_HOME=$dir/data XDG_CACHE_HOME=$dir/cache \
            XDG_STATE_HOME=$dir/state LANGUAGE=de LANG=de_DE.UTF-8 LC_ALL=de_DE.UTF-8 \
            "$VEDERIRUR_STUDIO" >"$dir/studio.out" 2>&1 &
        studio=$!
        # Generous: a sanitizer build on a busy machine; a hang never maps the window at all.
        if [ -z "$(studio_window "$studio" 90)" ]; then
            echo "FAIL ($name): no studio window appeared" >&2
            cat "$dir/studio.out" >&2
            failures=$((failures + 1))
        fi
        # The symbol cache is read after the window maps: let the refusal reach the log before the kill.
        if [ "$name" = links ]; then
            for _ in $(seq 100); do
                grep -qs "Symbol cache refused" "$dir"/data/ZivurerOr/VedeRirur/logs/*.log && break
                kill -0 "$studio" 2>/dev/null || break
                sleep 0.2
            done
        fi
        kill "$studio" 2>/dev/null
        wait "$studio" 2>/dev/null
    done
    "$VEDERIRUR_NOTHING_HELD" || failures=$((failures + 1))
    exit "$failures"
fi

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
chmod 755 "$root"
outside=$root/outside
mkdir "$outside"
printf 'export PATH\n' >"$outside/profile"
printf '{"Copy": "Planted"}\n' >"$outside/de.json"
printf '{}\n' >"$outside/config.json"

# plant <kind> <path> <outside file>: false where this user cannot make it.
plant() {
    case $1 in
    fifo) mkfifo "$2" ;;
    socket) python3 -B -c 'import socket, sys; socket.socket(socket.AF_UNIX).bind(sys.argv[1])' "$2" ;;
    device) [ "$(id -u)" = 0 ] && mknod "$2" c 1 3 ;;
    dangling) ln -s "$3.absent" "$2" ;;
    link) ln -s "$3" "$2" ;;
    foreign) [ "$(id -u)" = 0 ] && printf 'planted\n' >"$2" && chmod 666 "$2" ;;
    esac
}

for kind in fifo socket device dangling link foreign; do
    dir=$root/case-$kind
    logs=$dir/data/ZivurerOr/VedeRirur/logs
    packs=$dir/data/ZivurerOr/Localizations/Custom
    settings=$dir/config/VedeRirur
    autostart=$dir/config/autostart
    mkdir -p "$dir/home" "$logs" "$packs" "$settings" "$autostart"
    [ "$(id -u)" = 0 ] && chown -R "$VEDERIRUR_OTHER_USER" "$dir"
    plant "$kind" "$logs/vederirur.log" "$outside/profile" &&
        plant "$kind" "$packs/de.json" "$outside/de.json" &&
        plant "$kind" "$settings/config.json" "$outside/config.json" &&
        plant "$kind" "$autostart/com.zivureror.VedeRirur.desktop" "$outside/profile" ||
        rm -rf "$dir"
done
(cd "$outside" && sha256sum ./* >"$root/hashes")

# The user's own links, as a dotfile manager makes them: the settings folder linked into the user's
# repository (read through), the autostart entry linked to a file of the user's that is no entry (read as
# none, never written), the cache folder linked into a folder everyone may write (refused: nothing read from
# or written there, and a log line says so).
links=$root/case-links
mkdir -p "$links/home/dotfiles/VedeRirur" "$links/config/autostart" "$links/cache" "$links/data" "$links/shared"
printf '{"autoDetectClipboardOnFocus": true, "defaultJSONIndent": 2, "favoriteTools": ["cronParser"], ' \
    >"$links/home/dotfiles/VedeRirur/config.json"
printf '"recentSwatches": [], "sortJSONKeys": false}\n' >>"$links/home/dotfiles/VedeRirur/config.json"
printf 'export PATH\n' >"$links/home/profile"
printf 'crafted\n' >"$links/shared/symbols.bin"
ln -s ../home/dotfiles/VedeRirur "$links/config/VedeRirur"
ln -s ../../home/profile "$links/config/autostart/com.zivureror.VedeRirur.desktop"
ln -s ../shared "$links/cache/vederirur"
[ "$(id -u)" = 0 ] && chown -hR "$VEDERIRUR_OTHER_USER" "$links"
chmod 1777 "$links/shared"
(cd "$links" && sha256sum home/profile shared/symbols.bin home/dotfiles/VedeRirur/config.json >"$root/links-hashes")

# The user defaults (QSettings' file) and the lock beside it: a FIFO at either must not keep the window
# away, and a valid 99 MB file is refused by its size (a log line says so), not read whole.
add_user_defaults_cases() {
    for kind in fifo lock-fifo oversized; do
        dir=$root/case-defaults-$kind
        defaults=$dir/config/ZivurerOr/VedeRirur.conf
        mkdir -p "$dir/home" "${defaults%/*}"
        case $kind in
        fifo) mkfifo "$defaults" ;;
        lock-fifo) mkfifo "$defaults.lock" ;;
        oversized) {
            printf '[General]\nlanguage=fr\npadding='
            head -c 103809024 /dev/zero | tr '\0' p
            printf '\n'
        } >"$defaults" ;;
        esac
        if [ "$(id -u)" = 0 ]; then chown -R "$VEDERIRUR_OTHER_USER" "$dir"; fi
    done
}

check_user_defaults_cases() {
    dir=$root/case-defaults-oversized
    log=$dir/data/ZivurerOr/VedeRirur/logs/vederirur.log
    if ! grep -qF 'is larger than the 1048576 bytes allowed' "$log" 2>/dev/null; then
        echo "FAIL (defaults-oversized): no log line refusing the file by its size" >&2
        return 1
    fi
    if [ "$(stat -c %s "$dir/config/ZivurerOr/VedeRirur.conf")" != 103809055 ]; then
        echo "FAIL (defaults-oversized): the oversized file changed" >&2
        return 1
    fi
}

add_user_defaults_cases

status=0
"$VEDERIRUR_TESTS/as-other-user.sh" --as-user env VEDERIRUR_PLANTED_INNER=1 VEDERIRUR_PLANTED_ROOT="$root" \
    dbus-run-session -- "$VEDERIRUR_TESTS/run-under-x11.sh" "$0" || status=1
if ! (cd "$outside" && sha256sum --quiet -c "$root/hashes"); then
    echo "FAIL: a file outside the studio's folders changed" >&2
    status=1
fi
if ! (cd "$links" && sha256sum --quiet -c "$root/links-hashes"); then
    echo "FAIL (links): a file the user linked in changed" >&2
    status=1
fi
if [ "$(ls -A "$links/shared")" != symbols.bin ] || [ ! -L "$links/config/VedeRirur" ] ||
    [ ! -L "$links/config/autostart/com.zivureror.VedeRirur.desktop" ]; then
    echo "FAIL (links): something was written into the shared folder or a link was replaced" >&2
    ls -lAR "$links/shared" "$links/config" >&2
    status=1
fi
if ! grep -qs "Symbol cache refused" "$links"/data/ZivurerOr/VedeRirur/logs/*.log; then
    echo "FAIL (links): the refused cache folder left no log line" >&2
    status=1
fi
check_user_defaults_cases || status=1
if ls "$outside"/*.absent >/dev/null 2>&1; then
    echo "FAIL: a dangling link's target was created" >&2
    status=1
fi
exit "$status"
