# SPDX-FileCopyrightText: 2026 The Scribix developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# scribix_add_test(NAME SOURCES src... LIBS lib... [X11])
# Builds one Qt Test executable from its sources and links the library targets it tests.
# Tests run on Qt's offscreen platform unless X11 is given, in which case they run on
# an X server of their own, started by the shell harness in tests/support.
find_package(Qt6 REQUIRED COMPONENTS Test)

set(SCRIBIX_SANITIZER_ENV
  "ASAN_OPTIONS=detect_leaks=1"
  "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
  "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0")

function(scribix_add_test name)
  cmake_parse_arguments(T "X11" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} Qt6::Test scribix::warnings)
  if(T_X11)
    add_test(NAME ${name} COMMAND ${PROJECT_SOURCE_DIR}/tests/support/on_x_server.sh $<TARGET_FILE:${name}>)
    set(platform "QT_QPA_PLATFORM=xcb")
  else()
    add_test(NAME ${name} COMMAND ${name})
    set(platform "QT_QPA_PLATFORM=offscreen")
  endif()
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "${platform};${SCRIBIX_SANITIZER_ENV};LANG=en_US.UTF-8;LC_ALL=;QT_ACCESSIBILITY=0"
    TIMEOUT 300)
endfunction()
