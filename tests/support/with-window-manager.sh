#!/usr/bin/env bash
# Runs a command on the current X display with openbox managing its windows (when openbox is installed),
# so focus, full-screen windows and stacking behave as on a desktop.
set -euo pipefail
wm=
if command -v openbox >/dev/null 2>&1; then
    ready=$(mktemp -u)
    mkfifo "$ready"
    openbox --sm-disable --startup "sh -c 'echo up > $ready'" &
    wm=$!
    # openbox runs its startup command once it manages the screen.
    timeout 20 sh -c "read line < '$ready'" || echo "with-window-manager: openbox did not start" >&2
    rm -f "$ready"
fi
status=0
"$@" || status=$?
if [ -n "$wm" ]; then kill "$wm" 2>/dev/null || true; fi
exit $status
