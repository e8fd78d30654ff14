# The dynamic section of an ELF binary as readelf prints it (needed libraries, RUNPATH); fatal where readelf
# cannot read it.
function(vederirur_dynamic_section binary out)
    execute_process(COMMAND readelf -d ${binary} OUTPUT_VARIABLE _dynamic RESULT_VARIABLE _rc)
    if(NOT _rc EQUAL 0)
        message(FATAL_ERROR "readelf failed on ${binary}")
    endif()
    set(${out} "${_dynamic}" PARENT_SCOPE)
endfunction()
