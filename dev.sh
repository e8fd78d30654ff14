#!/usr/bin/env bash
# The one entry point: installs what each command needs (Debian 12 and derivatives, through apt), then builds,
# runs, tests, benchmarks or fuzzes.
#   ./dev.sh run                   the studio (Release build)
#   ./dev.sh build                 the studio's Release build alone, as run makes it (CI builds it after test)
#   ./dev.sh test                  the whole test suite (ASan + UBSan), as CI runs it
#   ./dev.sh bench [filter]        the benchmark executable over the generated inputs
#   ./dev.sh fuzz [target] [secs]  real libFuzzer runs (all targets when none is named)
#   ./dev.sh format                rewrite every source file with clang-format
set -euo pipefail
cd "$(dirname "$0")"
ROOT=$PWD

# Debian packages, in groups by the commands that need them. Every command installs PACKAGES (what building
# and running the studio needs); test, bench and fuzz add their own groups on top.
PACKAGES=(
    # build and run
    cmake ninja-build ccache g++ pkg-config
    libicu-dev libssl-dev libqrencode-dev libpng-dev
    qt6-base-dev qt6-svg-dev libgl-dev libglib2.0-dev
    # Qt's VNC platform, to run the studio headless (QT_QPA_PLATFORM=vnc); the xcb platform is libqt6gui6's
    qt6-qpa-plugins
    # TIFF (and other) images read from the clipboard
    qt6-image-formats-plugins
    # Qt's own texts (dialog buttons, the file dialog) in the studio's language
    qt6-translations-l10n
    libxcb1-dev libxcb-keysyms1-dev x11proto-dev libsecret-1-dev
    libtesseract-dev libleptonica-dev libfftw3-dev
    # the JSON reader's fast path
    libsimdjson-dev
    # the design's fonts and its symbolic icons
    fonts-inter fonts-jetbrains-mono adwaita-icon-theme
    # the monospaced font without ligatures, made from JetBrains Mono at build time
    python3-fonttools
    # the native names of the 37 languages: Arabic, Hebrew, Devanagari, Thai and Han scripts
    fonts-noto-core fonts-noto-cjk
    # emoji in kit texts (the feedback receipt's camera)
    fonts-noto-color-emoji
)
TEST_PACKAGES=(
    # tests: GoogleTest, the format check, Xvfb and D-Bus sessions, locales and fonts for the suites
    libgtest-dev libgmock-dev clang-format
    # the test build compiles the benchmarks too, so that CI sees what ./dev.sh bench builds
    libbenchmark-dev rapidjson-dev
    xvfb xauth dbus dbus-x11 locales-all unicode-data fonts-dejavu-core
    openbox xdotool xclip wmctrl x11-utils desktop-file-utils appstream gsettings-desktop-schemas gnome-keyring
    libsecret-tools
    # the accessibility bus and a reader's view of it for the accessibility tree test
    at-spi2-core python3-pyatspi
    # a real XEmbed system tray for the tray icon tests
    trayer
    # throwaway certificate authorities for the TLS tests
    openssl
    # real text recognition in the kit's OCR tests
    tesseract-ocr-eng tesseract-ocr-tur
)
ORACLE_PACKAGES=(
    # test oracles: independent tools the tests compare the engines against
    python3 python3-yaml python3-ruamel.yaml python3-jwt python3-croniter node-typescript zbar-tools
    libxml2-utils librsvg2-bin python3-pil
    # YAML readers of three more languages that the YAML writer's output must read back in: Ruby's Psych,
    # npm's yaml package (run by node) and Go's yaml.v3 (built offline from its sources by the test)
    ruby node-yaml golang-go golang-gopkg-yaml.v3-dev
    # the kernel's memory figures as `free -b` reads them
    procps
)
BENCH_PACKAGES=(
    # benchmarks: Google Benchmark, and python3 for the input generator and the summary; RapidJSON as a
    # JSON reference (simdjson, the other, comes with the build)
    libbenchmark-dev python3 rapidjson-dev
    # the shell's benchmarks on their own X server, with another client owning the clipboard and a
    # session bus for the started studios
    xvfb xauth xclip dbus
)
FUZZ_PACKAGES=(
    # fuzzing: clang with libFuzzer
    clang libclang-rt-14-dev
)

log() { printf '\033[1m==> %s\033[0m\n' "$*" >&2; }

# How long to wait for another apt or dpkg (unattended upgrades, a software centre) to finish.
APT_LOCK_WAIT=300
APT_LOCKS=(/var/lib/dpkg/lock-frontend /var/lib/dpkg/lock /var/lib/apt/lists/lock /var/cache/apt/archives/lock)

# True while some process holds one of apt's or dpkg's locks. apt takes them with fcntl, which shows in
# /proc/locks as "major:minor:inode" (hex device numbers); anyone may read it, so no root is needed to ask.
apt_lock_held() {
    [ -r /proc/locks ] || return 1
    local lock id dev inode
    for lock in "${APT_LOCKS[@]}"; do
        id=$(stat -c '%d %i' "$lock" 2>/dev/null) || continue
        read -r dev inode <<<"$id"
        id=$(printf '%02x:%02x:%s' $(((dev >> 8) & 0xfff)) $(((dev & 0xff) | ((dev >> 12) & 0xfff00))) "$inode")
        grep -q " $id " /proc/locks && return 0
    done
    return 1
}

wait_for_apt_lock() {
    apt_lock_held || return 0
    log "another package manager holds the apt lock (unattended upgrades?); waiting up to $((APT_LOCK_WAIT / 60)) minutes"
    local waited=0
    while apt_lock_held; do
        if [ "$waited" -ge "$APT_LOCK_WAIT" ]; then
            echo "dev.sh: the apt lock is still held after $((APT_LOCK_WAIT / 60)) minutes; run ./dev.sh again once the other package manager has finished" >&2
            exit 1
        fi
        sleep 5
        waited=$((waited + 5))
    done
    log "the apt lock is free"
}

# Installs the named packages that are missing. Without dpkg there is nothing to ask: the packages were
# installed by hand (see README), and configuring says what is still missing.
ensure_packages() {
    if ! command -v dpkg-query >/dev/null 2>&1; then
        return 0
    fi
    local missing=()
    for pkg in "$@"; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        if command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
            sudo=(sudo -n)
        elif command -v sudo >/dev/null 2>&1 && [ -t 0 ] && sudo -v; then
            sudo=(sudo) # asked for the password once, at a terminal
        else
            echo "dev.sh: missing packages: ${missing[*]}" >&2
            echo "dev.sh: run as root, or as a user who may use sudo, so they can be installed with apt-get" >&2
            exit 1
        fi
    fi
    log "installing ${missing[*]}"
    wait_for_apt_lock
    # Through env: sudo drops the caller's environment. apt-get update does not wait for its lock itself;
    # apt-get install does, so a lock taken between the check above and the install is waited for too.
    local apt=("${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout="$APT_LOCK_WAIT")
    if ! "${apt[@]}" update -qq || ! "${apt[@]}" install -y -qq --no-install-recommends "${missing[@]}"; then
        echo "dev.sh: apt-get could not install ${missing[*]} (see its message above)" >&2
        exit 1
    fi
}

# The studio needs a graphical session; without one Qt would abort. QT_QPA_PLATFORM picks a platform itself.
require_display() {
    [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ] || [ -n "${QT_QPA_PLATFORM:-}" ] && return 0
    echo "dev.sh: no graphical session (neither DISPLAY nor WAYLAND_DISPLAY is set); the studio opens a window." >&2
    echo "dev.sh: to run it without one, use a virtual X server:   xvfb-run -a ./dev.sh run" >&2
    echo "dev.sh: or Qt's VNC platform and a VNC viewer on port 5900:   QT_QPA_PLATFORM=vnc ./dev.sh run" >&2
    exit 1
}

jobs_count() { nproc 2>/dev/null || echo 2; }

build() {
    local preset=$1
    shift
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset" --parallel "$(jobs_count)" "$@"
}

# The Release studio and everything it installs; neither Google Benchmark nor RapidJSON is needed.
build_studio() {
    ensure_packages "${PACKAGES[@]}"
    build release --target vederirur
}

# Every C++ source of the tree: git's view where this is a checkout, else the source folders.
source_files() {
    if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
        git ls-files --cached --others --exclude-standard -- '*.cpp' '*.h' | grep -v '^build/' || true
    else
        find engines kit app tests fuzz bench -name '*.cpp' -o -name '*.h' | sort
    fi
}

check_format() {
    local files
    mapfile -t files < <(source_files)
    if [ ${#files[@]} -eq 0 ]; then
        echo "dev.sh: no sources found to check" >&2
        exit 1
    fi
    log "checking formatting of ${#files[@]} files"
    if ! clang-format --dry-run --Werror "${files[@]}"; then
        echo "dev.sh: some files are not formatted; run ./dev.sh format" >&2
        exit 1
    fi
}

generate_bench_data() {
    local shared=${VEDERIRUR_SHARED_DIR:-$ROOT/../shared}
    if [ ! -f "$shared/bench/gen/generate.py" ]; then
        echo "dev.sh: $shared/bench/gen not found; benchmarks with missing inputs are skipped" >&2
        return 0
    fi
    mkdir -p build/bench-data
    if [ ! -f build/bench-data/.complete ]; then
        log "generating benchmark inputs"
        python3 "$shared/bench/gen/generate.py" --out build/bench-data && touch build/bench-data/.complete
    fi
}

# No command prints the usage: a bare ./dev.sh must not start a long test run by surprise.
cmd=${1:-}
shift || true
case "$cmd" in
run)
    require_display
    build_studio
    exec ./build/release/app/vederirur "$@"
    ;;
build)
    build_studio
    ;;
test)
    ensure_packages "${PACKAGES[@]}" "${TEST_PACKAGES[@]}" "${ORACLE_PACKAGES[@]}"
    check_format
    build test
    log "running the test suite"
    # Every oracle is installed above: a test that checks for one (VEDERIRUR_MISSING_ORACLE) fails where it
    # is missing instead of skipping.
    export VEDERIRUR_REQUIRE_ORACLES=1
    runner=()
    if command -v dbus-run-session >/dev/null 2>&1; then runner=(dbus-run-session --); fi
    "${runner[@]}" ctest --preset test -j "$(jobs_count)" "$@"
    ;;
bench)
    ensure_packages "${PACKAGES[@]}" "${BENCH_PACKAGES[@]}"
    # The release build tree with the benchmarks configured in: the studio's objects serve both.
    build bench --target vederirur_bench --target vederirur_bench_x11
    if [ -z "${VEDERIRUR_BENCH_DATA:-}" ]; then generate_bench_data; fi
    export VEDERIRUR_BENCH_DATA=${VEDERIRUR_BENCH_DATA:-$ROOT/build/bench-data}
    filter=${1:-.}
    ./build/release/bench/vederirur_bench --benchmark_filter="$filter" \
        --benchmark_out=build/release/bench-results.json --benchmark_out_format=json
    # The shell's benchmarks need an X server of their own: a private Xvfb display.
    xvfb-run -a -s "-screen 0 1280x800x24 -nolisten tcp" ./build/release/bench/vederirur_bench_x11 \
        --benchmark_filter="$filter" --benchmark_out=build/release/bench-results-x11.json \
        --benchmark_out_format=json
    log "throughput by engine"
    python3 bench/summarize.py build/release/bench-results.json build/release/bench-results-x11.json
    ;;
fuzz)
    ensure_packages "${PACKAGES[@]}" "${FUZZ_PACKAGES[@]}"
    build fuzz
    target=${1:-}
    seconds=${2:-60}
    targets=()
    if [ -n "$target" ]; then targets=("$target"); else
        for f in fuzz/*_fuzz.cpp fuzz/kit/*_fuzz.cpp; do
            [ -f "$f" ] && targets+=("$(basename "$f" _fuzz.cpp)")
        done
    fi
    for t in "${targets[@]}"; do
        log "fuzzing $t for ${seconds}s"
        work=build/fuzz/corpus-$t
        mkdir -p "$work"
        ./build/fuzz/fuzz/fuzz_"$t" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 \
            -artifact_prefix=build/fuzz/"$t"- "$work" fuzz/corpus/"$t"
    done
    ;;
format)
    ensure_packages clang-format
    mapfile -t files < <(source_files)
    [ ${#files[@]} -eq 0 ] || clang-format -i "${files[@]}"
    ;;
*)
    echo "usage: ./dev.sh run|build|test|bench [filter]|fuzz [target] [seconds]|format" >&2
    exit 2
    ;;
esac
