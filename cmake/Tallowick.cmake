# A library made of every source file below the given folders (but the EXCLUDE ones,
# relative to the checkout), linking PUBLIC what its headers need and PRIVATE what only
# its sources use. Each library also gets a link check, <name>_links: a program made of
# every object of the library and nothing but what the library links, so that a call
# into a library it may not use fails the build, although a static library is never
# linked on its own. scripts/check-layers catches the includes that need no linking.
function(tw_library name)
    cmake_parse_arguments(ARG "" "" "DIRS;EXCLUDE;PUBLIC;PRIVATE" ${ARGN})
    set(sources)
    foreach(dir IN LISTS ARG_DIRS)
        file(GLOB_RECURSE found CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${dir}/*.cpp")
        list(APPEND sources ${found})
    endforeach()
    foreach(file IN LISTS ARG_EXCLUDE)
        list(REMOVE_ITEM sources "${CMAKE_SOURCE_DIR}/${file}")
    endforeach()
    if(NOT sources)
        set(sources "${CMAKE_SOURCE_DIR}/cmake/empty.cpp")
    endif()
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}")
    target_link_libraries(${name} PUBLIC ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE})
    target_compile_definitions(${name} PUBLIC TALLOWICK_RESOURCE_DIR="${TALLOWICK_RESOURCE_DIR}")

    add_executable(${name}_links "${CMAKE_SOURCE_DIR}/cmake/link-check.cpp")
    target_link_libraries(${name}_links PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${name}>")
endfunction()

# Sets `result` to whether the target links the library, itself or through what it
# links (the build's own targets; a library linked only through a generator expression
# other than $<LINK_ONLY:...> is not seen).
function(tw_links_to result target library)
    set(${result} FALSE PARENT_SCOPE)
    set(seen)
    set(pending ${target})
    while(pending)
        list(POP_FRONT pending current)
        string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" current "${current}")
        if(current STREQUAL library)
            set(${result} TRUE PARENT_SCOPE)
            return()
        endif()
        if(NOT TARGET "${current}" OR current IN_LIST seen)
            continue()
        endif()
        list(APPEND seen ${current})
        foreach(property IN ITEMS LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
            get_target_property(links ${current} ${property})
            if(links)
                list(APPEND pending ${links})
            endif()
        endforeach()
    endwhile()
endfunction()

# One test program per folder of tests/, each test registered with CTest.
function(tw_tests name)
    cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
    if(NOT sources)
        return()
    endif()
    add_executable(${name}_tests ${sources})
    target_link_libraries(${name}_tests PRIVATE ${ARG_LIBS} test_support GTest::gmock GTest::gtest_main)
    # A program that can parse a page holds every page it parses against gumbo's own
    # tree (tests/support/GumboTreeCheck).
    tw_links_to(parses ${name}_tests platform_ui)
    if(parses)
        target_link_libraries(${name}_tests PRIVATE gumbo_tree_check)
    endif()
    gtest_discover_tests(${name}_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()

# Every program of the build is read once built: each must be bound at its start and
# hold gumbo itself (see add_link_options in the top CMakeLists.txt). Called once every
# folder has made its programs.
function(tw_check_programs_bind_at_start)
    set(programs)
    set(dirs "${CMAKE_SOURCE_DIR}")
    while(dirs)
        list(POP_FRONT dirs dir)
        get_property(targets DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
        foreach(target IN LISTS targets)
            get_target_property(type ${target} TYPE)
            if(type STREQUAL "EXECUTABLE")
                list(APPEND programs "$<TARGET_FILE:${target}>")
            endif()
        endforeach()
        get_property(subdirs DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
        list(APPEND dirs ${subdirs})
    endwhile()
    add_test(NAME programs_bind_at_start COMMAND "${CMAKE_SOURCE_DIR}/scripts/check-bind-at-start" ${programs})
endfunction()
