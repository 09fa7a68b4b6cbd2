# SPDX-FileCopyrightText: 2026 The Scribix developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# scribix_add_library(NAME SOURCES src...)
# One static library, scribix::NAME, from sources in the current folder of src/. Its
# users see its headers, and only those, under the folder's name ("platform/form.h"):
# the library's include root in the build tree holds a link to each of its own headers
# and nothing else, so an include of a library that a target does not link fails to
# compile.
function(scribix_add_library name)
  cmake_parse_arguments(L "" "" "SOURCES" ${ARGN})
  add_library(scribix_${name} STATIC ${L_SOURCES})
  add_library(scribix::${name} ALIAS scribix_${name})
  target_link_libraries(scribix_${name} PRIVATE scribix::warnings)

  cmake_path(GET CMAKE_CURRENT_SOURCE_DIR FILENAME folder)
  set(root ${PROJECT_BINARY_DIR}/include/${name})
  file(REMOVE_RECURSE ${root})
  file(MAKE_DIRECTORY ${root}/${folder})
  foreach(source IN LISTS L_SOURCES)
    if(source MATCHES "\\.h$")
      file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR}/${source} ${root}/${folder}/${source} SYMBOLIC)
    endif()
  endforeach()
  target_include_directories(scribix_${name} PUBLIC ${root})
  set_property(GLOBAL APPEND PROPERTY SCRIBIX_LIBRARIES scribix_${name})
endfunction()
