# Every library and tool the build looks for, in one place. The groups are those of dev.sh, which installs
# the Debian packages behind them: a package added there gets its look-up here, under the same group.

# The first Python interpreter (Debian's own before whatever comes first on PATH) that imports `module`, in
# `out`; empty when none does.
function(vederirur_python_with module out)
    set(_found "")
    foreach(_candidate /usr/bin/python3 python3)
        execute_process(COMMAND ${_candidate} -c "import ${module}" RESULT_VARIABLE _result OUTPUT_QUIET ERROR_QUIET)
        if(_result EQUAL 0)
            set(_found ${_candidate})
            break()
        endif()
    endforeach()
    set(${out} "${_found}" PARENT_SCOPE)
endfunction()

# ---- PACKAGES: building and running the studio ----
find_package(PkgConfig REQUIRED)
# The engines: ICU, OpenSSL's libcrypto, libpng and libqrencode; simdjson reads valid JSON fast.
find_package(ICU 72 REQUIRED COMPONENTS uc i18n)
find_package(OpenSSL 3 REQUIRED COMPONENTS Crypto)
find_package(PNG REQUIRED)
pkg_check_modules(QRENCODE REQUIRED IMPORTED_TARGET libqrencode)
find_package(simdjson REQUIRED)
if(VEDERIRUR_BUILD_APP)
    find_package(Qt6 REQUIRED COMPONENTS Core Gui Widgets Network DBus Svg Concurrent)
    # The kit's X11 layer of the global hotkeys (the X11 tests' grab helper uses the same).
    pkg_check_modules(XCB REQUIRED IMPORTED_TARGET xcb xcb-keysyms)
    # Text recognition (Tesseract over Leptonica) and the phase correlation of image offsets (FFTW, single
    # precision).
    pkg_check_modules(OCR REQUIRED IMPORTED_TARGET tesseract lept fftw3f)
    # The Secret Service layer of the keychain store.
    pkg_check_modules(LIBSECRET REQUIRED IMPORTED_TARGET libsecret-1)
    # GSettings, for the desktop's own choices: its headers only, the library is opened when first read.
    pkg_check_modules(GIO REQUIRED IMPORTED_TARGET GLOBAL gio-2.0)
    # The monospaced font without ligatures is made at build time with fontTools from JetBrains Mono.
    vederirur_python_with(fontTools VEDERIRUR_FONTTOOLS_PYTHON)
endif()

# ---- TEST_PACKAGES and ORACLE_PACKAGES: the test suites ----
if(VEDERIRUR_BUILD_TESTS AND NOT VEDERIRUR_FUZZ)
    find_package(GTest REQUIRED)
    if(VEDERIRUR_BUILD_APP)
        find_package(Qt6 REQUIRED COMPONENTS Test)
        # The text collector and the tools' own tests.
        find_package(Python3 REQUIRED COMPONENTS Interpreter)
        # The screenshot comparison reads PNGs with Pillow.
        vederirur_python_with(PIL VEDERIRUR_PILLOW_PYTHON)
    endif()
endif()

# ---- BENCH_PACKAGES: the benchmark executables ----
# Only the presets that build the benchmarks ask for them (bench, and test, which compiles them so that CI
# sees what ./dev.sh bench builds); the studio's own Release build (./dev.sh run, a packager) needs neither.
if(VEDERIRUR_BUILD_BENCH)
    find_package(benchmark REQUIRED)
    # RapidJSON (header-only) is one of the JSON references the engines are measured against.
    find_path(VEDERIRUR_RAPIDJSON_INCLUDE rapidjson/document.h REQUIRED)
endif()

# ---- FUZZ_PACKAGES: clang's libFuzzer, chosen as the compiler by the fuzz preset; nothing to look up ----
