# The packaged fonts come from Debian's font packages (tools/packages.txt) and the display face from the
# npm package tools/fetch_fonts pins; they are copied into the build's resource root
# (${TESSERA_BUILD_RESOURCE_DIR}) at build time and never committed.
set(TESSERA_BUILD_RESOURCE_DIR "${CMAKE_BINARY_DIR}/resources")

# name in the resource root | source file
set(_tessera_fonts
    "fonts/Roboto-Regular.ttf|/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/Roboto-Regular.ttf"
    "fonts/Roboto-Bold.ttf|/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/Roboto-Bold.ttf")
set(_kanit_dir "${CMAKE_SOURCE_DIR}/.cache/fonts/kanit-0.4.1")
if(EXISTS "${_kanit_dir}/Kanit-Bold.ttf" AND EXISTS "${_kanit_dir}/OFL.txt")
    list(APPEND _tessera_fonts
        "fonts/Kanit-Bold.ttf|${_kanit_dir}/Kanit-Bold.ttf"
        "fonts/Kanit-OFL.txt|${_kanit_dir}/OFL.txt")
else()
    # Fallback when tools/fetch_fonts could not fetch the display face: DejaVu Sans Bold stands in.
    message(WARNING "Kanit Bold is missing (run tools/bootstrap): DejaVu Sans Bold stands in for it.")
    list(APPEND _tessera_fonts "fonts/Kanit-Bold.ttf|/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf")
endif()

set(_outputs "")
foreach(entry ${_tessera_fonts})
    string(REPLACE "|" ";" parts "${entry}")
    list(GET parts 0 name)
    list(GET parts 1 source)
    if(NOT EXISTS "${source}")
        message(FATAL_ERROR "Font ${source} is missing: run tools/bootstrap (tools/packages.txt lists its package).")
    endif()
    set(out "${TESSERA_BUILD_RESOURCE_DIR}/${name}")
    add_custom_command(OUTPUT "${out}" COMMAND ${CMAKE_COMMAND} -E copy_if_different "${source}" "${out}"
        DEPENDS "${source}" COMMENT "Copying ${name} into the build's resource root" VERBATIM)
    list(APPEND _outputs "${out}")
endforeach()
add_custom_target(tessera_fonts ALL DEPENDS ${_outputs})
