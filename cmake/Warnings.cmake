# One warnings set for our own targets; third-party code is never touched.
function(tessera_warnings target)
    target_compile_options(${target} PRIVATE
        -Wall -Wextra -Wshadow -Wconversion -Wsign-conversion -Wold-style-cast -Wnon-virtual-dtor
        -Woverloaded-virtual -Wsuggest-override -Wnull-dereference -Wimplicit-fallthrough -Wpedantic)
    if(TESSERA_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()
