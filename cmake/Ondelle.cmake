# Build helpers: every folder's sources are globbed, so adding a file needs no CMake edit.
include("${CMAKE_CURRENT_LIST_DIR}/GlContextTests.cmake")

# With ONDELLE_PCH, the system headers most sources include. The libraries share the first
# library's precompiled header (the same flags and definitions reach every library); the test
# programs share test_support's, which adds GoogleTest. Only system headers: the project's own
# change too often, and a layer must not see headers above it.
set(ONDELLE_PCH_HEADERS
  <algorithm> <cmath> <cstdint> <filesystem> <functional> <map> <memory> <mutex> <optional>
  <sstream> <string> <string_view> <thread> <unordered_map> <utility> <variant> <vector>
  <glm/glm.hpp>)
set(ONDELLE_TEST_PCH_HEADERS ${ONDELLE_PCH_HEADERS} <gtest/gtest.h>)
set_property(GLOBAL PROPERTY ONDELLE_PCH_OWNER "")
function(_ondelle_library_pch name)
  if(NOT ONDELLE_PCH)
    return()
  endif()
  get_property(owner GLOBAL PROPERTY ONDELLE_PCH_OWNER)
  if(owner)
    target_precompile_headers(${name} REUSE_FROM ${owner})
  else()
    target_precompile_headers(${name} PRIVATE ${ONDELLE_PCH_HEADERS})
    set_property(GLOBAL PROPERTY ONDELLE_PCH_OWNER ${name})
  endif()
endfunction()

# ondelle_library(NAME DIR... DEPS targets... BACKENDS targets...): a static library of DIR/*.cpp
# (recursive). DEPS reach every user of the library; BACKENDS (SDL, GL, SQLite, libcurl) are linked
# PRIVATE, so their headers are not visible above the folder that owns them.
function(ondelle_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;BACKENDS" ${ARGN})
  set(srcs "")
  foreach(dir IN LISTS ARG_UNPARSED_ARGUMENTS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${dir}/*.cpp")
    list(APPEND srcs ${found})
  endforeach()
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}")
    target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_BACKENDS})
    _ondelle_library_pch(${name})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE "${CMAKE_SOURCE_DIR}")
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# Test files compiled on their own, not batched with their folder's: they keep a helper or type
# named as a neighbour's (their own Rgb beside the shared one, Headless() beside Headless(w, h)).
set(ONDELLE_UNBATCHED_TESTS tests/engine/render/DeviceTests.cpp tests/engine/platform/PlatformTests.cpp)

# Every folder under tests/ with .cpp files becomes one GoogleTest program named after its path
# (tests/engine/core -> test_engine_core). tests/support/ is a helper library, not a program.
function(ondelle_tests root)
  file(GLOB_RECURSE support CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${root}/support/*.cpp")
  if(support)
    add_library(test_support STATIC ${support})
  else()
    add_library(test_support INTERFACE)
  endif()
  get_target_property(_type test_support TYPE)
  if(_type STREQUAL "INTERFACE_LIBRARY")
    target_link_libraries(test_support INTERFACE game_content GTest::gtest GTest::gmock)
    target_include_directories(test_support INTERFACE "${CMAKE_SOURCE_DIR}")
  else()
    target_link_libraries(test_support PUBLIC game_content GTest::gtest GTest::gmock)
    target_include_directories(test_support PUBLIC "${CMAKE_SOURCE_DIR}")
    if(ONDELLE_FUZZ)
      # The same flags as the test programs below, so that they can use its precompiled header.
      target_compile_options(test_support PRIVATE -fno-sanitize=fuzzer-no-link)
    endif()
    if(ONDELLE_PCH)
      target_precompile_headers(test_support PRIVATE ${ONDELLE_TEST_PCH_HEADERS})
    endif()
  endif()

  file(GLOB_RECURSE all CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${root}/*.cpp")
  set(dirs "")
  foreach(f IN LISTS all)
    get_filename_component(d "${f}" DIRECTORY)
    list(APPEND dirs "${d}")
  endforeach()
  list(REMOVE_DUPLICATES dirs)
  foreach(d IN LISTS dirs)
    file(RELATIVE_PATH rel "${CMAKE_SOURCE_DIR}/${root}" "${d}")
    if(rel MATCHES "^support")
      continue()
    endif()
    string(REPLACE "/" "_" tname "test_${rel}")
    file(GLOB srcs CONFIGURE_DEPENDS "${d}/*.cpp")
    add_executable(${tname} ${srcs})
    # Test files are batched like the libraries' (one at a time, they were half of each build). A
    # file-local helper named as one in another file of its folder is a redefinition the compiler
    # reports; one of other parameters would be a silent overload, which .ci/check-test-helpers.py
    # (run by ./test --all) reports.
    foreach(f IN LISTS srcs)
      file(RELATIVE_PATH frel "${CMAKE_SOURCE_DIR}" "${f}")
      if(frel IN_LIST ONDELLE_UNBATCHED_TESTS)
        set_source_files_properties("${f}" PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
      endif()
    endforeach()
    target_link_libraries(${tname} PRIVATE test_support GTest::gtest_main)
    if(ONDELLE_PCH AND NOT _type STREQUAL "INTERFACE_LIBRARY")
      target_precompile_headers(${tname} REUSE_FROM test_support)
    endif()
    if(ONDELLE_FUZZ)
      # Coverage counters are for the fuzzers; Clang 14 also fails on them in coroutine-heavy tests.
      target_compile_options(${tname} PRIVATE -fno-sanitize=fuzzer-no-link)
    endif()
    # Engine tests may reach the backends their folder wraps (a raw SQLite write to corrupt a
    # file, an SDL event to feed the platform); game tests see only what the game sees.
    if(rel MATCHES "^engine")
      target_link_libraries(${tname} PRIVATE ${ONDELLE_TEST_BACKENDS})
    endif()
    # The tests' games start as a player's do, with no house-advert server, whatever the
    # developer's own shell configures; the house-advert tests set their server themselves.
    gtest_discover_tests(${tname} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300
      ENVIRONMENT "ONDELLE_HOUSE_AD_URL=" ENVIRONMENT_MODIFICATION "ONDELLE_GL=set:core")
    ondelle_gles_tests(${tname})
  endforeach()
endfunction()

# Every .cpp directly under bench/ becomes a Google Benchmark program of the same name.
function(ondelle_benchmarks root)
  file(GLOB srcs CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${root}/*.cpp")
  foreach(f IN LISTS srcs)
    get_filename_component(n "${f}" NAME_WE)
    add_executable(bench_${n} "${f}")
    target_link_libraries(bench_${n} PRIVATE game_content benchmark::benchmark benchmark::benchmark_main)
  endforeach()
endfunction()
