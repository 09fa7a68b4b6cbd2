# SPDX-FileCopyrightText: 2026 The Scribix developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# CPack pre-build script: takes the compilers' version notes (.comment) out of the
# staged program, as Debian's own packaging tools do; nothing at run time reads them.
file(GLOB programs LIST_DIRECTORIES false "${CPACK_TEMPORARY_DIRECTORY}/usr/bin/*")
foreach(program IN LISTS programs)
  execute_process(COMMAND objcopy --remove-section=.comment "${program}" COMMAND_ERROR_IS_FATAL ANY)
endforeach()
