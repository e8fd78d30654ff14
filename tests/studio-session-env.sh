# Sourced by the scripts that drive the real studio: a fresh home and XDG folders in $work, English, and the
# log's path in $log. The caller sets its own cleanup trap.
work=$(mktemp -d)
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache"
export XDG_STATE_HOME="$work/state" LANGUAGE=en LANG=en_US.UTF-8 LC_ALL=en_US.UTF-8
unset DESKTOP_STARTUP_ID XDG_ACTIVATION_TOKEN
mkdir -p "$HOME"
log=$XDG_DATA_HOME/ZivurerOr/VedeRirur/logs/vederirur.log
