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
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
  target_precompile_headers(${name} REUSE_FROM dx_pch)
endfunction()

# dx_test(name SOURCES ... LIBS ...): one GoogleTest binary for one folder.
function(dx_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} dx_testsupport GTest::gtest GTest::gmock Qt6::Test)
  target_precompile_headers(${name} REUSE_FROM dx_pch)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()
