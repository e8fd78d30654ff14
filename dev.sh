#!/usr/bin/env bash
# The one entry point: installs what the build and tests need, then builds, runs, tests, benchmarks or fuzzes.
#   ./dev.sh run                   the studio (Release build)
#   ./dev.sh test                  the whole test suite (ASan + UBSan), as CI runs it
#   ./dev.sh bench [filter]        the benchmark executable over the generated inputs
#   ./dev.sh fuzz [target] [secs]  real libFuzzer runs (all targets when none is named)
#   ./dev.sh format                rewrite every source file with clang-format
set -euo pipefail
cd "$(dirname "$0")"
ROOT=$PWD

PACKAGES=(
    # build
    cmake ninja-build ccache g++ pkg-config
    libicu-dev libssl-dev libqrencode-dev libpng-dev
    qt6-base-dev qt6-svg-dev libgl-dev
    libxcb1-dev libxcb-keysyms1-dev x11proto-dev
    # tests, benchmarks, fuzzing
    libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev clang-format
    xvfb xauth dbus dbus-x11 locales-all unicode-data fonts-dejavu-core
    openbox xdotool x11-utils desktop-file-utils openssl
    # test oracles
    python3 python3-yaml python3-jwt python3-croniter node-typescript zbar-tools libxml2-utils
    librsvg2-bin python3-pil
)

log() { printf '\033[1m==> %s\033[0m\n' "$*" >&2; }

ensure_packages() {
    local missing=()
    for pkg in "${PACKAGES[@]}"; do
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
    # Through env: sudo drops the caller's environment.
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

jobs_count() { nproc 2>/dev/null || echo 2; }

build() {
    local preset=$1
    shift
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset" --parallel "$(jobs_count)" "$@"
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

cmd=${1:-test}
shift || true
case "$cmd" in
run)
    ensure_packages
    build release --target vederirur
    exec ./build/release/app/vederirur "$@"
    ;;
test)
    ensure_packages
    check_format
    build test
    log "running the test suite"
    runner=()
    if command -v dbus-run-session >/dev/null 2>&1; then runner=(dbus-run-session --); fi
    "${runner[@]}" ctest --preset test -j "$(jobs_count)" "$@"
    ;;
bench)
    ensure_packages
    build release --target vederirur_bench
    if [ -z "${VEDERIRUR_BENCH_DATA:-}" ]; then generate_bench_data; fi
    export VEDERIRUR_BENCH_DATA=${VEDERIRUR_BENCH_DATA:-$ROOT/build/bench-data}
    filter=${1:-.}
    ./build/release/bench/vederirur_bench --benchmark_filter="$filter" \
        --benchmark_out=build/release/bench-results.json --benchmark_out_format=json
    log "throughput by engine"
    python3 bench/summarize.py build/release/bench-results.json
    ;;
fuzz)
    ensure_packages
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
    mapfile -t files < <(source_files)
    [ ${#files[@]} -eq 0 ] || clang-format -i "${files[@]}"
    ;;
*)
    echo "usage: ./dev.sh run|test|bench [filter]|fuzz [target] [seconds]|format" >&2
    exit 2
    ;;
esac
