# The packaged fonts come from Debian's font packages (tools/packages.txt) and are copied into the build's
# resource root (${TESSERA_BUILD_RESOURCE_DIR}) at build time; they are never committed.
set(TESSERA_BUILD_RESOURCE_DIR "${CMAKE_BINARY_DIR}/resources")

# name in the resource root | file of the Debian package
set(_tessera_fonts
    "fonts/Roboto-Regular.ttf|/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/Roboto-Regular.ttf"
    "fonts/Roboto-Bold.ttf|/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/Roboto-Bold.ttf"
    # Stand-in for the classic mode's bold display face (fonts-dejavu-core).
    "fonts/Kanit-Bold.ttf|/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf")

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
