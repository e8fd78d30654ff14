# The studio does not load the network libraries at start: they come with the network module, opened at
# the first upload or request. Nor OpenSSL: the program opens it at first use, through the functions
# app/ondemand defines; a new OpenSSL function the studio calls goes there too.
include(${CMAKE_CURRENT_LIST_DIR}/DynamicSection.cmake)
vederirur_dynamic_section(${BINARY} _dynamic)
string(REGEX MATCHALL "Shared library: \\[[^]]+\\]" _needed "${_dynamic}")
foreach(_entry ${_needed})
    string(REGEX REPLACE "Shared library: \\[([^]]+)\\]" "\\1" _lib "${_entry}")
    if(_lib MATCHES "^(libQt6Network|libgssapi_krb5|libkrb5|libproxy|libcrypto)[.-]")
        message(FATAL_ERROR "the studio links ${_lib}")
    endif()
endforeach()
if(NOT EXISTS ${MODULE})
    message(FATAL_ERROR "the network module ${MODULE} is not built")
endif()
