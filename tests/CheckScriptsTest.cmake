cmake_minimum_required(VERSION 3.25)
# The layering checks on small planted trees: each fails on the fault it exists for, names it, and passes
# on the same tree without it. A check that passes everything would otherwise go unnoticed.
set(_tree ${WORK_DIR}/check-scripts-tree)
file(REMOVE_RECURSE ${_tree} ${WORK_DIR}/check-scripts-wrapper.cmake)

# Runs `script` with the variables NAME=VALUE of ARGN (a "|" in VALUE separates list items), through a
# wrapper that sets them, so lists reach it whole. `expect` is PASS or FAIL; on FAIL the output must
# contain `needle`.
function(expect_check what script expect needle)
    set(_wrapper "")
    foreach(_arg ${ARGN})
        string(REGEX MATCH "^([A-Z_]+)=(.*)$" _ "${_arg}")
        string(REPLACE "|" ";" _value "${CMAKE_MATCH_2}")
        string(APPEND _wrapper "set(${CMAKE_MATCH_1} [==[${_value}]==])\n")
    endforeach()
    string(APPEND _wrapper "include(${CMAKE_CURRENT_LIST_DIR}/${script})\n")
    file(WRITE ${WORK_DIR}/check-scripts-wrapper.cmake "${_wrapper}")
    execute_process(COMMAND ${CMAKE_COMMAND} -P ${WORK_DIR}/check-scripts-wrapper.cmake
        RESULT_VARIABLE _result OUTPUT_VARIABLE _out ERROR_VARIABLE _out)
    if(expect STREQUAL "PASS" AND NOT _result EQUAL 0)
        message(FATAL_ERROR "${what}: expected to pass, failed with\n${_out}")
    elseif(expect STREQUAL "FAIL")
        if(_result EQUAL 0)
            message(FATAL_ERROR "${what}: expected to fail, passed")
        endif()
        # CMake wraps a message's lines: compare with the white space folded.
        string(REGEX REPLACE "[ \t\n]+" " " _out "${_out}")
        string(FIND "${_out}" "${needle}" _at)
        if(_at EQUAL -1)
            message(FATAL_ERROR "${what}: the failure does not name ${needle}:\n${_out}")
        endif()
    endif()
endfunction()

# Includes: a widget reaching an engine header through a root, the view model through a root, and a tool
# through a relative path; a kit header under a folder name the engines share stays allowed.
file(WRITE ${_tree}/engines/studio/ToolCatalog.h "")
file(WRITE ${_tree}/engines/design/DesignAndColorEngine.h "")
file(WRITE ${_tree}/kit/design/VazeFonts.h "")
file(WRITE ${_tree}/app/viewmodel/ToolsStudioViewModel.h "")
file(WRITE ${_tree}/app/tools/StudioCronPresets.h "")
file(WRITE ${_tree}/app/widgets/Clean.h "#include \"design/VazeFonts.h\"\n#include <QWidget>\n#include \"Clean.moc\"\n")
set(_roots "${_tree}/app|${_tree}/engines|${_tree}/kit")
set(_forbidden "${_tree}/engines|${_tree}/app/viewmodel|${_tree}/app/tools")
expect_check("includes, clean" CheckIncludes.cmake PASS "" DIR=${_tree}/app/widgets ROOTS=${_roots}
    FORBIDDEN=${_forbidden})
foreach(_case "studio/ToolCatalog.h" "viewmodel/ToolsStudioViewModel.h" "../tools/StudioCronPresets.h")
    file(WRITE ${_tree}/app/widgets/Planted.cpp "#include \"Clean.h\"\n  #  include \"${_case}\"\n")
    expect_check("includes, ${_case}" CheckIncludes.cmake FAIL "Planted.cpp: #include \"${_case}\""
        DIR=${_tree}/app/widgets ROOTS=${_roots} FORBIDDEN=${_forbidden})
endforeach()
file(REMOVE ${_tree}/app/widgets/Planted.cpp)

# Link lines: a forbidden target named directly or inside a generator expression.
file(WRITE ${_tree}/links-clean.txt "vederirur_core;vevozov;Qt6::Core\n")
file(WRITE ${_tree}/links-direct.txt "vederirur_core;::@(0x1);vederirur_app;::@\n")
file(WRITE ${_tree}/links-wrapped.txt "vederirur_core;$<LINK_ONLY:vederirur_widgets>\n")
set(_targets "vederirur_app|vederirur_widgets")
expect_check("links, clean" CheckTargetLinks.cmake PASS "" LIST=${_tree}/links-clean.txt TARGET=t FORBIDDEN=${_targets})
expect_check("links, direct" CheckTargetLinks.cmake FAIL "t links vederirur_app" LIST=${_tree}/links-direct.txt
    TARGET=t FORBIDDEN=${_targets})
expect_check("links, wrapped" CheckTargetLinks.cmake FAIL "t links vederirur_widgets"
    LIST=${_tree}/links-wrapped.txt TARGET=t FORBIDDEN=${_targets})

# Source lists: a file in a listed folder that no list names.
file(WRITE ${_tree}/listed.txt "${_tree}/app/widgets/Clean.h\n${_tree}/kit/design/VazeFonts.h\n")
expect_check("sources, all listed" CheckSourcesListed.cmake PASS "" LIST=${_tree}/listed.txt SOURCE_DIR=${_tree}
    "FOLDERS=app/widgets|kit")
file(WRITE ${_tree}/kit/design/Unlisted.cpp "")
expect_check("sources, one unlisted" CheckSourcesListed.cmake FAIL "kit/design/Unlisted.cpp"
    LIST=${_tree}/listed.txt SOURCE_DIR=${_tree} "FOLDERS=app/widgets|kit")
# Calls: Qt's own tooltip called in app code, not in a comment, allowed in the kit's tooltip.
file(WRITE ${_tree}/app/tools/View.cpp "// QToolTip::showText would show Qt's box\nvoid f() {}\n")
file(WRITE ${_tree}/kit/design/Tip.cpp "void g() { QToolTip::showText(p, t); }\n")
expect_check("calls, none" CheckNoCall.cmake PASS "" "DIRS=${_tree}/app|${_tree}/kit" CALL=QToolTip::showText
    ALLOWED=${_tree}/kit/design/Tip.cpp)
file(APPEND ${_tree}/app/tools/View.cpp "void h() {\n    QToolTip::showText(at, text, this);\n}\n")
expect_check("calls, planted" CheckNoCall.cmake FAIL "app/tools/View.cpp:4: QToolTip::showText"
    "DIRS=${_tree}/app|${_tree}/kit" CALL=QToolTip::showText ALLOWED=${_tree}/kit/design/Tip.cpp)
# Qt Test checks in a test: named in a comment passes, used in code fails with each one named.
file(WRITE ${_tree}/tests/WaitTest.cpp "// not QTRY_COMPARE: its failure would go unseen\nTEST(A, B) {}\n")
set(_qt_checks "QTRY_|QVERIFY|QCOMPARE")
expect_check("Qt Test checks, none" CheckNoCall.cmake PASS "" DIRS=${_tree}/tests CALL=${_qt_checks} WHY=unseen)
file(APPEND ${_tree}/tests/WaitTest.cpp "TEST(A, C) {\n    QTRY_VERIFY(done);\n    QCOMPARE(a, b);\n}\n")
expect_check("Qt Test checks, planted" CheckNoCall.cmake FAIL
    "unseen: ${_tree}/tests/WaitTest.cpp:4: QTRY_ ${_tree}/tests/WaitTest.cpp:5: QCOMPARE" DIRS=${_tree}/tests
    CALL=${_qt_checks} WHY=unseen)
file(REMOVE_RECURSE ${_tree} ${WORK_DIR}/check-scripts-wrapper.cmake)
