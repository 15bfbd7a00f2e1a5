# Helpers shared by every directory's CMakeLists.txt.
#
#   project_library(<name> [DEPS <targets>...])
#     One static library from the *.cpp / *.c files of the calling directory
#     (not its subdirectories; each subdirectory is a library of its own).
#     A directory without sources yet gives an empty library so that others
#     can already link it. DEPS are the libraries the directory's code uses,
#     linked PUBLIC, so that a program links only its top library and the
#     link order follows the layers (a library that calls one above it fails
#     the link); scripts/check-layers compares them with the allowed edges.
#
#   project_test(<name> [DEPS <targets>...])
#     One GoogleTest executable from the *.cpp files of the calling directory,
#     registered with CTest test by test.

include_guard(GLOBAL)

function(project_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;SOURCES" ${ARGN})
  file(GLOB _sources CONFIGURE_DEPENDS
       "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.c")
  list(APPEND _sources ${ARG_SOURCES})
  list(FILTER _sources EXCLUDE REGEX "/main\\.cpp$")
  if(NOT _sources)
    set(_empty "${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp")
    if(NOT EXISTS "${_empty}")
      file(WRITE "${_empty}" "// This library has no sources yet.\n")
    endif()
    set(_sources "${_empty}")
  endif()
  add_library(${name} STATIC ${_sources})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} project_options)
endfunction()

function(project_test name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  if(NOT BUILD_TESTING)
    return()
  endif()
  file(GLOB _sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  if(NOT _sources)
    return()
  endif()
  add_executable(${name} ${_sources})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} test_support GTest::gtest GTest::gmock
                                        GTest::gtest_main project_options)
  target_compile_definitions(${name} PRIVATE
    TEST_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}")
  gtest_discover_tests(${name}
    WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}"
    DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "UPDATE_GOLDEN=$ENV{UPDATE_GOLDEN}")
endfunction()
