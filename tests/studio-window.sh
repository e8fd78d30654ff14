# shellcheck shell=sh
# Sourced by the scripts that start the studio and wait for its window.
# studio_window <pid> <seconds> [xdotool search condition...]: prints the first visible window of the process
# that meets every condition given; prints nothing once the process has ended (at once, not after the
# seconds: a studio that died at start is a failure to show now) or the seconds are up. Searched again until
# then: a search ends empty-handed when a window it reads goes away meanwhile. Call it as $(studio_window ...).
studio_window() {
    pid=$1
    tries=$(($2 * 5))
    shift 2
    while [ "$tries" -gt 0 ]; do
        window=$(xdotool search --all --onlyvisible --pid "$pid" "$@" 2>/dev/null | head -n 1)
        if [ -n "$window" ]; then
            echo "$window"
            return 0
        fi
        # Ended, or a zombie: the caller's shell collects its children only once this search is done.
        case $(ps -o stat= -p "$pid" 2>/dev/null) in
        "" | Z*) return 1 ;;
        esac
        tries=$((tries - 1))
        sleep 0.2
    done
    return 1
}
