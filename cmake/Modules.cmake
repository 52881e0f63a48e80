# Each source folder is an object library ("module"); the game library `tessera` (shared) and its
# static twin `tessera_static` (for the benchmarks and tools) are made of all of them.
#
#   tessera_module(NAME engine_io [TEST_ONLY] [DEPS other_module ...] [LIBS third::party ...])
#
# Sources are every *.cpp / *.c in the calling folder and its detail/ sub-folder.
# Modules under engine/ see only the engine's include root, so an include from outside engine/ fails to build.

set(TESSERA_ENGINE_INCLUDE_ROOT "${CMAKE_BINARY_DIR}/include-engine")
file(MAKE_DIRECTORY "${TESSERA_ENGINE_INCLUDE_ROOT}")
file(CREATE_LINK "${CMAKE_SOURCE_DIR}/engine" "${TESSERA_ENGINE_INCLUDE_ROOT}/engine" SYMBOLIC)

define_property(GLOBAL PROPERTY TESSERA_MODULES BRIEF_DOCS "game library modules" FULL_DOCS "object libraries of tessera")

function(tessera_module)
    cmake_parse_arguments(M "TEST_ONLY" "NAME" "DEPS;LIBS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS
        "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.c"
        "${CMAKE_CURRENT_SOURCE_DIR}/detail/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/detail/*.c")
    add_library(${M_NAME} OBJECT ${sources})
    tessera_warnings(${M_NAME})
    file(RELATIVE_PATH rel "${CMAKE_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}")
    if(rel MATCHES "^engine(/|$)")
        target_include_directories(${M_NAME} PUBLIC "$<BUILD_INTERFACE:${TESSERA_ENGINE_INCLUDE_ROOT}>")
    else()
        target_include_directories(${M_NAME} PUBLIC "$<BUILD_INTERFACE:${CMAKE_SOURCE_DIR}>")
    endif()
    if(M_DEPS OR M_LIBS)
        target_link_libraries(${M_NAME} PUBLIC ${M_DEPS} ${M_LIBS})
    endif()
    if(NOT M_TEST_ONLY)
        set_property(GLOBAL APPEND PROPERTY TESSERA_MODULES ${M_NAME})
    endif()
endfunction()

# Adds every sub-folder of the calling folder that has a CMakeLists.txt, in the order given first.
function(tessera_add_subfolders)
    set(seen "")
    foreach(dir ${ARGN})
        if(EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt")
            add_subdirectory(${dir})
            list(APPEND seen ${dir})
        endif()
    endforeach()
    file(GLOB children RELATIVE "${CMAKE_CURRENT_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}/*")
    list(SORT children)
    foreach(dir ${children})
        if(NOT dir IN_LIST seen AND EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt")
            add_subdirectory(${dir})
        endif()
    endforeach()
endfunction()

function(tessera_finish_library)
    get_property(modules GLOBAL PROPERTY TESSERA_MODULES)
    add_library(tessera SHARED)
    target_link_libraries(tessera PUBLIC ${modules})
    if(TESSERA_FUZZ)
        # Nothing in the fuzz build loads it.
        set_target_properties(tessera PROPERTIES EXCLUDE_FROM_ALL ON)
    endif()
    add_library(tessera_static STATIC)
    target_link_libraries(tessera_static PUBLIC ${modules})
endfunction()
