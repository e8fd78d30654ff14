#!/bin/sh
# Runs a test script that starts the studio as an ordinary user ("nobody" when run as root, else the caller),
# wherever the checkout lies: a build tree in root's 0700 home folder is out of that user's reach, so the
# studio runs from a copy laid out as an installed tree, in a fresh folder under /tmp removed at exit:
#   bin/vederirur, <libdir>/vederirur/<network module>, share/vederirur (the language packs), tests/*.sh and *.py,
#   and bin/x11_nothing_held where $VEDERIRUR_NOTHING_HELD names that check (the variable then names the copy)
#
#   as-other-user.sh <studio binary> <network module> <script in tests/> [argument...]
#
# The script runs from the copy as the caller (root can plant files first), in the copy's folder, with
#   VEDERIRUR_STUDIO      the copied studio
#   VEDERIRUR_TESTS       the copied test scripts (run-under-x11.sh and the others)
#   VEDERIRUR_OTHER_USER  the other user as uid:gid (for chown)
# and starts what the other user runs with
#   "$VEDERIRUR_TESTS/as-other-user.sh" --as-user <command> [argument...]
# Anything else that user must read (fixtures, its own folders) the script makes under a mktemp -d of its own
# with mode 0755; as root, TMPDIR is /tmp. In tests/CMakeLists.txt: add_test(... COMMAND ${_as_other_user}
# <script> ...) with SKIP_RETURN_CODE 77.
# As root without an ordinary user to become (no "nobody", neither setpriv nor runuser) it exits 77: skipped.
# A script that made an account of its own runs a command as that account, with its groups, through
#   VEDERIRUR_AS_ACCOUNT=<name> "$VEDERIRUR_TESTS/as-other-user.sh" --as-user <command> [argument...]
set -eu

# The other user's uid:gid, or nothing where root has no one to become.
other_user() {
    if [ "$(id -u)" != 0 ]; then
        echo "$(id -u):$(id -g)"
    elif id -u nobody >/dev/null 2>&1 &&
        { command -v setpriv >/dev/null 2>&1 || command -v runuser >/dev/null 2>&1; }; then
        echo "$(id -u nobody):$(id -g nobody)"
    fi
}

if [ "${1:-}" = --as-user ]; then
    shift
    if [ "$(id -u)" != 0 ]; then
        exec "$@"
    fi
    if [ -n "${VEDERIRUR_AS_ACCOUNT:-}" ]; then
        exec setpriv --reuid="$VEDERIRUR_AS_ACCOUNT" --regid="$(id -g "$VEDERIRUR_AS_ACCOUNT")" --init-groups -- "$@"
    fi
    user=$(other_user)
    if command -v setpriv >/dev/null 2>&1; then
        exec setpriv --reuid="${user%:*}" --regid="${user#*:}" --clear-groups -- "$@"
    fi
    # Keeps the environment (the display, the bus, the sanitizers' options) as setpriv does.
    exec runuser -p -u nobody -- "$@"
fi

if [ $# -lt 3 ]; then
    echo "usage: as-other-user.sh <studio binary> <network module> <script in tests/> [argument...]" >&2
    exit 2
fi
studio=$1
module=$2
script=$3
shift 3

VEDERIRUR_OTHER_USER=$(other_user)
if [ -z "$VEDERIRUR_OTHER_USER" ]; then
    if ! id -u nobody >/dev/null 2>&1; then
        echo "skipped: running as root, and there is no user \"nobody\" to run the studio as" >&2
    else
        echo "skipped: running as root, and neither setpriv nor runuser is here to become \"nobody\"" >&2
    fi
    exit 77
fi

# The program finds its data and its network module from its own folder's parent, built and installed
# alike: the module keeps its place relative to that parent in the copy.
prefix=$(cd "$(dirname "$studio")/.." && pwd)
module=$(cd "$(dirname "$module")" && pwd)/${module##*/}
case $module in
"$prefix"/*) ;;
*)
    echo "as-other-user.sh: the network module $module is not under $prefix" >&2
    exit 2
    ;;
esac

stage=$(mktemp -d /tmp/vederirur-as-user.XXXXXX)
trap 'rm -rf "$stage"' EXIT
trap 'exit 143' TERM
trap 'exit 130' INT
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$stage/bin" "$stage/share" "$stage/tests" "$(dirname "$stage/${module#"$prefix"/}")"
cp "$studio" "$stage/bin/vederirur"
cp "$module" "$stage/${module#"$prefix"/}"
cp -R "$prefix/share/vederirur" "$stage/share/vederirur"
cp "$here"/*.sh "$here"/*.py "$stage/tests/"
# The check for keys and buttons left down, which the scripts run at their end.
if [ -n "${VEDERIRUR_NOTHING_HELD:-}" ]; then
    cp "$VEDERIRUR_NOTHING_HELD" "$stage/bin/x11_nothing_held"
    export VEDERIRUR_NOTHING_HELD="$stage/bin/x11_nothing_held"
fi
# The sanitizers' suppressions live in the checkout too.
if [ -n "${LSAN_OPTIONS:-}" ]; then
    options=
    set -f
    IFS=:
    for option in $LSAN_OPTIONS; do
        case $option in
        suppressions=*)
            cp "${option#suppressions=}" "$stage/tests/lsan.supp"
            option=suppressions=$stage/tests/lsan.supp
            ;;
        esac
        options=${options:+$options:}$option
    done
    unset IFS
    set +f
    export LSAN_OPTIONS="$options"
fi
# Readable whatever the umask the build or this run had.
chmod -R a+rX "$stage"
# Root's own temporary folder may be as private as its home.
if [ "$(id -u)" = 0 ]; then
    export TMPDIR=/tmp
fi

export VEDERIRUR_STUDIO="$stage/bin/vederirur" VEDERIRUR_TESTS="$stage/tests" VEDERIRUR_OTHER_USER
cd "$stage"
status=0
"$stage/tests/$script" "$@" || status=$?
exit "$status"
