# SPDX-License-Identifier: MIT
# The reader's own file names, read from their one home (base/FileNames.h) for
# the install rules and the build steps that name them: ZP51_PROGRAM_FILE_NAME
# and ZP51_TABLES_FILE_NAME.
set(zp_file_names_header ${CMAKE_SOURCE_DIR}/base/FileNames.h)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${zp_file_names_header})
foreach(pair "kProgramFileName|ZP51_PROGRAM_FILE_NAME" "kTablesFileName|ZP51_TABLES_FILE_NAME")
  string(REPLACE "|" ";" pair "${pair}")
  list(GET pair 0 constant)
  list(GET pair 1 variable)
  file(STRINGS ${zp_file_names_header} line REGEX "char ${constant}\\[\\] = \"[^\"]+\";")
  if(NOT line MATCHES "= \"([^\"]+)\"")
    message(FATAL_ERROR "base/FileNames.h does not define ${constant}")
  endif()
  set(${variable} ${CMAKE_MATCH_1})
endforeach()
