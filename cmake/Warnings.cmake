# One warnings set for our own targets; third-party code is never touched.
function(tessera_warnings target)
    target_compile_options(${target} PRIVATE
        -Wall -Wextra -Wshadow -Wconversion -Wsign-conversion -Wold-style-cast -Wnon-virtual-dtor
        -Woverloaded-virtual -Wsuggest-override -Wnull-dereference -Wimplicit-fallthrough -Wpedantic)
    if(TESSERA_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
        # With optimisation GCC reports null dereferences inside inlined library headers (streambuf,
        # the JSON library) that no source of ours can silence: keep them visible, not fatal.
        if(NOT CMAKE_BUILD_TYPE STREQUAL "Debug")
            target_compile_options(${target} PRIVATE -Wno-error=null-dereference)
        endif()
    endif()
endfunction()
