# delay_load(target dll function...): the target's calls of these functions load
# the DLL at the first call, not with the program. Each call makes an import
# library of its own, so a DLL may be named by several targets.
find_program(DLLTOOL NAMES ${CMAKE_SYSTEM_PROCESSOR}-w64-mingw32-dlltool REQUIRED)
function(delay_load target dll)
    set(definition ${CMAKE_CURRENT_BINARY_DIR}/${dll}_delayed.def)
    set(library ${CMAKE_CURRENT_BINARY_DIR}/lib${dll}_delayed.a)
    list(JOIN ARGN "\n" exports)
    file(WRITE ${definition} "LIBRARY ${dll}.dll\nEXPORTS\n${exports}\n")
    execute_process(COMMAND ${DLLTOOL} --input-def ${definition} --output-delaylib ${library} COMMAND_ERROR_IS_FATAL ANY)
    target_link_libraries(${target} PUBLIC ${library} delayimp)
endfunction()
