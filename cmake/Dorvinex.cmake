# Shared helpers for the project's targets.

# One precompiled header target that every library and test reuses, so Qt's
# headers are parsed once per build.
add_library(dx_pch STATIC ${CMAKE_SOURCE_DIR}/cmake/pch.cpp)
target_link_libraries(dx_pch PUBLIC Qt6::Core Qt6::Gui Qt6::Widgets)
target_precompile_headers(dx_pch PRIVATE ${CMAKE_SOURCE_DIR}/cmake/pch.h)

# dx_library(name SOURCES ... LIBS ...): a static library of one folder.
function(dx_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${DX_INCLUDE_DIRS})
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
  target_precompile_headers(${name} REUSE_FROM dx_pch)
endfunction()

include(GoogleTest)

# dx_test(name SOURCES ... LIBS ...): one GoogleTest binary for one folder.
# Each test case is a test of its own, named "<binary>.<suite>.<case>" and run
# in its own process, so ctest shows skipped cases as skipped. The cases are
# listed when ctest starts (and again after the binary changes), not at build
# time: a binary that cannot start then fails the test run, not the build.
# Every case runs on Qt's offscreen platform and shares the run's folder
# (DX_TEST_RUN_DIR, set up in tests/CMakeLists.txt).
function(dx_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${DX_INCLUDE_DIRS} ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} dx_testsupport GTest::gtest GTest::gmock Qt6::Test)
  target_precompile_headers(${name} REUSE_FROM dx_pch)
  gtest_discover_tests(${name}
    TEST_PREFIX "${name}."
    NO_PRETTY_VALUES
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
      ENVIRONMENT_MODIFICATION "DX_TEST_RUN_DIR=set:${DX_TEST_RUN_DIR}"
      FIXTURES_REQUIRED dx_test_run)
endfunction()
