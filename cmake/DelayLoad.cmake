# delay_load(target dll function...): the target's calls of these functions load
# the DLL at the first call, not with the program. Each call makes an import
# library of its own, so a DLL may be named by several targets. The definition
# file is written only when its text changes and the library is made at build
# time from it, so that a configure with nothing changed relinks nothing.
find_program(DLLTOOL NAMES ${CMAKE_SYSTEM_PROCESSOR}-w64-mingw32-dlltool REQUIRED)
function(delay_load target dll)
    set(definition ${CMAKE_CURRENT_BINARY_DIR}/${dll}_delayed.def)
    set(library ${CMAKE_CURRENT_BINARY_DIR}/lib${dll}_delayed.a)
    list(JOIN ARGN "\n" exports)
    file(CONFIGURE OUTPUT ${definition} CONTENT "LIBRARY ${dll}.dll\nEXPORTS\n${exports}\n")
    add_custom_command(OUTPUT ${library}
        COMMAND ${DLLTOOL} --input-def ${definition} --output-delaylib ${library}
        DEPENDS ${definition}
        COMMENT "Making the delay-load library of ${dll}.dll for ${target}")
    add_custom_target(${target}_${dll}_delayed DEPENDS ${library})
    add_dependencies(${target} ${target}_${dll}_delayed)
    target_link_libraries(${target} PUBLIC ${library} delayimp)
endfunction()
