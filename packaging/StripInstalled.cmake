# SPDX-License-Identifier: MIT
# Run by CPack once the files are in its staging folder: strips the installed
# programs as Debian's dh_strip does (symbols, debug information and the
# compilers' notes). The demo issue's program is left alone: it was built from
# a reader stripped the same way, and stripping it now would cut off the
# archive that follows its image.
file(GLOB_RECURSE candidates LIST_DIRECTORIES false
     ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/bin/* ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/libexec/zp51/*)
foreach(file ${candidates})
  if(file MATCHES "/libexec/zp51/demo/")
    continue()
  endif()
  file(READ ${file} magic LIMIT 4 HEX)
  if(magic STREQUAL "7f454c46")
    execute_process(COMMAND ${CPACK_ZP51_STRIP} --remove-section=.comment --remove-section=.note
                            --strip-unneeded ${file}
                    RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
      message(FATAL_ERROR "cannot strip ${file}")
    endif()
  endif()
endforeach()
