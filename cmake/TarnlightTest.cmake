# SPDX-License-Identifier: GPL-3.0-or-later
# tarnlight_add_test(<name> SOURCES <files...> [GUI] [ENVIRONMENT <VAR=value>...])
#
# One test executable per test file. Core tests link the core library and the test support
# library; GUI tests link the window library as well and run on the offscreen platform.
function(tarnlight_add_test name)
  cmake_parse_arguments(ARG "GUI" "" "SOURCES;ENVIRONMENT" ${ARGN})
  if(NOT ARG_SOURCES)
    set(ARG_SOURCES ${name}.cpp)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE tarnlight_test_support Qt6::Test)
  if(ARG_GUI)
    target_link_libraries(${name} PRIVATE tarnlight_ui)
  endif()
  add_test(NAME ${name} COMMAND ${name})
  set(env QT_QPA_PLATFORM=offscreen ${ARG_ENVIRONMENT})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}" TIMEOUT 300)
endfunction()

# tarnlight_add_test_run(<name> <test executable> [ENVIRONMENT <VAR=value>...])
#
# One more run of a test executable under another environment (another time zone or locale).
function(tarnlight_add_test_run name target)
  cmake_parse_arguments(ARG "" "" "ENVIRONMENT" ${ARGN})
  add_test(NAME ${name} COMMAND ${target})
  set(env QT_QPA_PLATFORM=offscreen ${ARG_ENVIRONMENT})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}" TIMEOUT 300)
endfunction()
