cmake_minimum_required(VERSION 3.25)
# Fails when a .cpp or .h under one of FOLDERS (below SOURCE_DIR) is in no target's source list; LIST holds
# every listed file, one absolute path per line. With explicit lists a new file that no list names would
# silently build into nothing.
file(STRINGS ${LIST} _listed)
set(_missing "")
foreach(_folder ${FOLDERS})
    file(GLOB_RECURSE _files ${SOURCE_DIR}/${_folder}/*.cpp ${SOURCE_DIR}/${_folder}/*.h)
    foreach(_f ${_files})
        if(NOT _f IN_LIST _listed)
            list(APPEND _missing ${_f})
        endif()
    endforeach()
endforeach()
if(_missing)
    list(JOIN _missing "\n" _text)
    message(FATAL_ERROR "Sources no target lists (add each to its folder's CMakeLists.txt):\n${_text}")
endif()
