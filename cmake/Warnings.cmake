# One warnings set for our own targets; third-party code is never touched.
function(tessera_warnings target)
    target_compile_options(${target} PRIVATE
        -Wall -Wextra -Wshadow -Wconversion -Wsign-conversion -Wold-style-cast -Wnon-virtual-dtor
        -Woverloaded-virtual -Wsuggest-override -Wimplicit-fallthrough -Wpedantic)
    # GCC finds null dereferences only with the optimiser, and there it also reports the library code
    # inlined into ours (streambuf, the JSON library) that no source of ours can change: the dev preset
    # asks for it, the optimised builds stay quiet.
    if(TESSERA_WARN_NULL_DEREFERENCE)
        target_compile_options(${target} PRIVATE -Wnull-dereference)
    endif()
    if(TESSERA_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()
