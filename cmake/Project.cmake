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
#   project_test(<name> [DEPS <targets>...] [SHARDS <n>] [PROGRAMS <programs>...])
#     One GoogleTest executable from the *.cpp files of the calling directory,
#     registered with CTest as one test that runs the executable once. With
#     SHARDS n (for executables that run long) it is registered as n tests
#     <name>/shard-K, K = 0..n-1, each running the K-th of n parts of the cases
#     through gtest's GTEST_TOTAL_SHARDS / GTEST_SHARD_INDEX. PROGRAMS names
#     the built programs the tests run: they become build dependencies of the
#     executable and its tests carry the CTest label `e2e`.
#     With -DTEST_PER_CASE=ON every test case is a CTest test of its own
#     (gtest_discover_tests), for local runs; SHARDS is then ignored.
#     Test executables share one precompiled header (GoogleTest and
#     nlohmann-json) unless -DTEST_PCH=OFF.
#
#   project_generated(<library> GENERATOR <tools/gen script> SOURCES <files>... OUTPUTS <names>...)
#     Runs `python3 <script> <sources>... <outputs>...` at build time, whenever a
#     source or the script changes, before <library> (and every library above
#     it) compiles. SOURCES are relative to the calling source directory,
#     OUTPUTS to the calling build directory, which the include path holds (so
#     "velkor/raidlib/X.inc" finds the generated X.inc). The step waits for
#     nothing else, so the build stays parallel.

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

function(project_generated library)
  cmake_parse_arguments(ARG "" "GENERATOR" "SOURCES;OUTPUTS" ${ARGN})
  set(_script "${PROJECT_SOURCE_DIR}/${ARG_GENERATOR}")
  list(TRANSFORM ARG_SOURCES PREPEND "${CMAKE_CURRENT_SOURCE_DIR}/")
  list(TRANSFORM ARG_OUTPUTS PREPEND "${CMAKE_CURRENT_BINARY_DIR}/")
  # The generators share modules beside them: a change to any of them
  # regenerates.
  file(GLOB _modules CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/tools/gen/*.py")
  add_custom_command(
    OUTPUT ${ARG_OUTPUTS}
    COMMAND Python3::Interpreter "${_script}" ${ARG_SOURCES} ${ARG_OUTPUTS}
    DEPENDS "${_script}" ${_modules} ${ARG_SOURCES}
    COMMENT "Generating ${ARG_OUTPUTS}"
    VERBATIM)
  # A target of its own, without the library's link dependencies, so that
  # the step does not wait for the libraries below.
  add_custom_target(${library}_generated DEPENDS ${ARG_OUTPUTS})
  add_dependencies(${library} ${library}_generated)
endfunction()

option(TEST_PER_CASE "Register every test case as a CTest test of its own" OFF)
option(TEST_PCH "Give the test executables one shared precompiled header" ON)

# The precompiled header every test executable reuses: built once by an object
# library with the same options as the tests (project_options carries the
# sanitizer flags), so that the compiler accepts it for each of them.
function(_project_test_pch target)
  if(NOT TEST_PCH)
    return()
  endif()
  if(NOT TARGET test_pch)
    set(_source "${PROJECT_BINARY_DIR}/test_pch.cpp")
    if(NOT EXISTS "${_source}")
      file(WRITE "${_source}" "// Builds the precompiled header that the test executables share.\n")
    endif()
    add_library(test_pch OBJECT "${_source}")
    target_link_libraries(test_pch PRIVATE GTest::gtest nlohmann_json::nlohmann_json
                                           project_options)
    target_precompile_headers(test_pch PRIVATE <gtest/gtest.h> <nlohmann/json.hpp>)
  endif()
  target_precompile_headers(${target} REUSE_FROM test_pch)
endfunction()

function(project_test name)
  cmake_parse_arguments(ARG "" "SHARDS" "DEPS;PROGRAMS" ${ARGN})
  if(NOT BUILD_TESTING)
    return()
  endif()
  file(GLOB _sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  if(NOT _sources)
    return()
  endif()
  add_executable(${name} ${_sources})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} test_support GTest::gtest GTest::gmock
                                        GTest::gtest_main nlohmann_json::nlohmann_json
                                        project_options)
  target_compile_definitions(${name} PRIVATE
    TEST_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}")
  _project_test_pch(${name})

  # A test of a program must never pass because the program is missing: the
  # program is built with the tests.
  set(_labels "")
  foreach(_program IN LISTS ARG_PROGRAMS)
    if(NOT TARGET ${_program})
      message(FATAL_ERROR "project_test(${name}): no program target '${_program}'")
    endif()
    add_dependencies(${name} ${_program})
    set(_labels e2e)
  endforeach()

  set(_dir "${CMAKE_CURRENT_BINARY_DIR}")
  set(_env "UPDATE_GOLDEN=$ENV{UPDATE_GOLDEN}")
  if(TEST_PER_CASE)
    set(_properties ENVIRONMENT "${_env}")
    if(_labels)
      list(APPEND _properties LABELS "${_labels}")
    endif()
    gtest_discover_tests(${name}
      WORKING_DIRECTORY "${_dir}"
      DISCOVERY_MODE PRE_TEST
      PROPERTIES ${_properties})
  elseif(ARG_SHARDS GREATER 1)
    math(EXPR _last "${ARG_SHARDS} - 1")
    foreach(_index RANGE ${_last})
      add_test(NAME ${name}/shard-${_index} COMMAND ${name} WORKING_DIRECTORY "${_dir}")
      # COST: CTest starts the long executables' shards first.
      set_tests_properties(${name}/shard-${_index} PROPERTIES
        ENVIRONMENT "${_env};GTEST_TOTAL_SHARDS=${ARG_SHARDS};GTEST_SHARD_INDEX=${_index}"
        LABELS "${_labels}" COST 10)
    endforeach()
  else()
    add_test(NAME ${name} COMMAND ${name} WORKING_DIRECTORY "${_dir}")
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${_env}" LABELS "${_labels}")
  endif()
endfunction()
