#!/bin/sh
# Installs the build into a temporary prefix and checks the desktop integration there: the launcher entry
# and the AppStream metadata pass their validators, every hicolor icon is a PNG of its size, every
# language pack of the source tree is installed where the studio looks for it, and the installed binary,
# started without a display or with one no X server answers at, says so in one line and exits with status 1
# instead of aborting.
#   check-install.sh <build folder>
set -eu
build=$1
id=com.zivureror.VedeRirur
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
status=0
fail() {
    echo "check-install.sh: $*" >&2
    status=1
}
entry=$prefix/share/applications/$id.desktop
metainfo=$prefix/share/metainfo/$id.metainfo.xml
desktop-file-validate "$entry" || fail "desktop-file-validate rejected $entry"
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli rejected $metainfo"
[ -x "$prefix/bin/$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")" ] || fail "Exec does not name the installed binary"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" || fail "launchable is not $id.desktop"
for size in 16 22 24 32 48 64 128 256 512; do
    icon=$prefix/share/icons/hicolor/${size}x$size/apps/$id.png
    if [ ! -s "$icon" ]; then
        fail "missing $icon"
        continue
    fi
    # The PNG signature, then the IHDR chunk's width and height (big-endian) at bytes 16 to 23.
    signature=$(od -An -tx1 -N8 "$icon" | tr -d ' \n')
    [ "$signature" = 89504e470d0a1a0a ] || fail "$icon is not a PNG"
    dims=$(od -An -tu1 -j16 -N8 "$icon" | awk '{ print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8 }')
    [ "$dims" = "$size $size" ] || fail "$icon is $dims, not $size x $size"
done
source=$(dirname "$0")/..
for pack in "$source"/resources/Localizations/*.json; do
    cmp -s "$pack" "$prefix/share/vederirur/Localizations/$(basename "$pack")" ||
        fail "$(basename "$pack") is not installed under share/vederirur/Localizations"
done
# Status 1 and one line naming what is wrong ($2), for the environment given.
expect_refusal() {
    what=$1
    word=$2
    shift 2
    out=$prefix/refusal.err
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$@" "$prefix/bin/vederirur" >/dev/null 2>"$out" && code=0 || code=$?
    [ "$code" -eq 1 ] || fail "$what the studio exited with status $code, not 1"
    [ "$(wc -l <"$out")" -eq 1 ] && grep -q "$word" "$out" || fail "$what the studio did not say so in one line: $(cat "$out")"
}
expect_refusal "without a display" DISPLAY
expect_refusal "with the X platform chosen and no display" DISPLAY QT_QPA_PLATFORM=xcb
# A display number no X server holds here.
n=149
while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do
    n=$((n + 1))
done
expect_refusal "on a display no server answers at" ":$n" DISPLAY=":$n"
exit "$status"
