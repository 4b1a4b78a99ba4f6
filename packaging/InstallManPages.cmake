# SPDX-License-Identifier: MIT
# Run at install time: fills the man pages (mdoc, docs/man/*.1.in) with the
# version and the paths of this installation, compresses them as Debian
# installs man pages, and installs them.
# Set by the install step before: ZP51_MAN_PAGES (sources), ZP51_MAN_WORK
# (a folder for the filled pages), PROJECT_VERSION, ZP51_LIBEXECDIR,
# ZP51_DATADIR, ZP51_DOCDIR, ZP51_MANDIR (relative to the prefix), ZP51_GZIP.
foreach(dir LIBEXECDIR DATADIR DOCDIR)
  set(CMAKE_INSTALL_FULL_${dir} "${CMAKE_INSTALL_PREFIX}/${ZP51_${dir}}")
endforeach()
foreach(source ${ZP51_MAN_PAGES})
  get_filename_component(name ${source} NAME_WLE)  # zpissue.1
  configure_file(${source} ${ZP51_MAN_WORK}/${name} @ONLY)
  execute_process(COMMAND ${ZP51_GZIP} -9n -c ${ZP51_MAN_WORK}/${name}
                  OUTPUT_FILE ${ZP51_MAN_WORK}/${name}.gz RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "cannot compress ${name}")
  endif()
  file(INSTALL ${ZP51_MAN_WORK}/${name}.gz DESTINATION "${CMAKE_INSTALL_PREFIX}/${ZP51_MANDIR}/man1")
endforeach()
