# SPDX-FileCopyrightText: 2026 The Scribix developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# CPack pre-build script: writes the Debian conffiles list, one absolute path per line,
# for every file staged under etc/. With none, the list is left out of the package.
file(GLOB_RECURSE etc_files LIST_DIRECTORIES false RELATIVE "${CPACK_TEMPORARY_DIRECTORY}"
  "${CPACK_TEMPORARY_DIRECTORY}/etc/*")
file(REMOVE "${CPACK_SCRIBIX_CONFFILES}")
if(etc_files)
  list(SORT etc_files)
  list(TRANSFORM etc_files PREPEND "/")
  list(JOIN etc_files "\n" text)
  file(WRITE "${CPACK_SCRIBIX_CONFFILES}" "${text}\n")
endif()
