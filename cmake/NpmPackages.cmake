# SPDX-License-Identifier: MIT
# The browser edition's module player and the browser tests' driver come from
# npm, pinned by a package-lock.json in their folder. The build never fetches
# them: scripts/install-deps.sh runs `npm ci` in each folder and leaves a copy
# of the lock beside node_modules, by which the build tells whether they are
# there and current.
#
# zp_npm_packages(FOLDER OUT_VAR): sets OUT_VAR to FOLDER/node_modules when
# the packages of FOLDER (relative to the source tree) are installed and match
# its lock, else to "" (the caller says in one line what is not built).
function(zp_npm_packages folder out_var)
  set(lock ${CMAKE_SOURCE_DIR}/${folder}/package-lock.json)
  set(installed ${CMAKE_SOURCE_DIR}/${folder}/node_modules/.zp51-package-lock.json)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${lock})
  set(${out_var} "" PARENT_SCOPE)
  if(EXISTS ${installed})
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${installed})
    file(SHA256 ${lock} wanted)
    file(SHA256 ${installed} have)
    if(wanted STREQUAL have)
      set(${out_var} ${CMAKE_SOURCE_DIR}/${folder}/node_modules PARENT_SCOPE)
    endif()
  endif()
endfunction()
