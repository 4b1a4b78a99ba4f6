# SPDX-License-Identifier: MIT
# The browser edition in build/web/: when emscripten is installed, a separate
# emscripten build tree (front/web/CMakeLists.txt) compiles the program into
# zp51.js and zp51.wasm; the page, the music player that
# scripts/install-deps.sh fetched with npm, and the demo issue's ZP#51.EXE are
# copied beside them.
# A sanitizer build tests the native code; the browser edition stays with the plain build.
if(ZP51_SANITIZE)
  set(web_default OFF)
else()
  set(web_default ON)
endif()
option(ZP51_WEB "Build the browser edition into build/web when emscripten is installed" ${web_default})
if(NOT ZP51_WEB)
  return()
endif()
find_file(ZP51_EMSCRIPTEN_TOOLCHAIN Emscripten.cmake
          PATHS /usr/share/emscripten/cmake/Modules/Platform /usr/lib/emscripten/cmake/Modules/Platform
          NO_DEFAULT_PATH)
zp_npm_packages(front/web/npm web_node_modules)
if(NOT ZP51_EMSCRIPTEN_TOOLCHAIN)
  message(STATUS "No emscripten: the browser edition is not built (scripts/install-deps.sh installs it)")
  set(ZP51_WEB_BUILT OFF)
  return()
endif()
if(NOT web_node_modules)
  message(STATUS "No npm packages for the browser edition: it is not built "
                 "(scripts/install-deps.sh fetches them; -DZP51_WEB=OFF leaves it out)")
  set(ZP51_WEB_BUILT OFF)
  return()
endif()
set(ZP51_WEB_BUILT ON)
set(ZP51_WEB_DIR ${CMAKE_BINARY_DIR}/web)

include(ExternalProject)
ExternalProject_Add(zp51_wasm
  SOURCE_DIR ${CMAKE_SOURCE_DIR}
  BINARY_DIR ${CMAKE_BINARY_DIR}/web-wasm
  CMAKE_ARGS -DCMAKE_TOOLCHAIN_FILE=${ZP51_EMSCRIPTEN_TOOLCHAIN}
             -DCMAKE_BUILD_TYPE=Release
             -DZP51_GENERATED_DIR=${CMAKE_BINARY_DIR}/generated
             -DZP51_WEB_OUT=${ZP51_WEB_DIR}
  INSTALL_COMMAND ""
  BUILD_ALWAYS ON  # the tree's own make decides what is out of date
  DEPENDS zp_fonts)

# chiptune3 (libopenmpt as an AudioWorklet), pinned by front/web/npm/package-lock.json.
set(chiptune ${web_node_modules}/chiptune3)

set(web_files)
foreach(name index.html zp51.css zp51-page.js zp51-view.js zp51-input.js zp51-music.js
             zp51-text.js zp51-overlays.js zp51-storage.js zp51-worklet.js zp51-sw.js
             zp51.webmanifest)
  add_custom_command(OUTPUT ${ZP51_WEB_DIR}/${name}
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/front/web/page/${name} ${ZP51_WEB_DIR}/${name}
    DEPENDS ${CMAKE_SOURCE_DIR}/front/web/page/${name} VERBATIM)
  list(APPEND web_files ${ZP51_WEB_DIR}/${name})
endforeach()
foreach(name chiptune3.js chiptune3.worklet.js libopenmpt.worklet.js LICENSE)
  add_custom_command(OUTPUT ${ZP51_WEB_DIR}/chiptune3/${name}
    COMMAND ${CMAKE_COMMAND} -E copy ${chiptune}/${name} ${ZP51_WEB_DIR}/chiptune3/${name}
    DEPENDS ${chiptune}/${name} VERBATIM)
  list(APPEND web_files ${ZP51_WEB_DIR}/chiptune3/${name})
endforeach()
add_custom_command(OUTPUT ${ZP51_WEB_DIR}/chiptune3/LICENSE-libopenmpt.txt
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/front/web/npm/LICENSE-libopenmpt.txt
          ${ZP51_WEB_DIR}/chiptune3/LICENSE-libopenmpt.txt
  DEPENDS ${CMAKE_SOURCE_DIR}/front/web/npm/LICENSE-libopenmpt.txt VERBATIM)
list(APPEND web_files ${ZP51_WEB_DIR}/chiptune3/LICENSE-libopenmpt.txt)
# The project's own licence and the notices of what ships with it, linked
# from the page's About dialog.
foreach(pair "LICENSE|LICENSE.txt" "THIRD-PARTY.md|THIRD-PARTY.md")
  string(REPLACE "|" ";" pair "${pair}")
  list(GET pair 0 from)
  list(GET pair 1 to)
  add_custom_command(OUTPUT ${ZP51_WEB_DIR}/${to}
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/${from} ${ZP51_WEB_DIR}/${to}
    DEPENDS ${CMAKE_SOURCE_DIR}/${from} VERBATIM)
  list(APPEND web_files ${ZP51_WEB_DIR}/${to})
endforeach()
# The page's icons (favicon, manifest), painted as the desktop icon is.
if(TARGET zp51-icon)
  foreach(size 48 192 512)
    add_custom_command(OUTPUT ${ZP51_WEB_DIR}/zp51-icon-${size}.png
      COMMAND ${CMAKE_COMMAND} -E make_directory ${ZP51_WEB_DIR}
      COMMAND zp51-icon ${ZP51_WEB_DIR}/zp51-icon-${size}.png ${size}
      DEPENDS zp51-icon VERBATIM)
    list(APPEND web_files ${ZP51_WEB_DIR}/zp51-icon-${size}.png)
  endforeach()
endif()
# The reader's key codes, file names and screen places for the page's
# scripts, from the reader's own headers, and the files the offline copy
# keeps: every file above but the service worker itself and chiptune3's own
# player, which the page does not use, with the program the wasm build
# makes; the service worker adds the issue's program file.
set(offline_files zp51-facts.js zp51.js zp51.wasm)
foreach(file ${web_files})
  file(RELATIVE_PATH name ${ZP51_WEB_DIR} ${file})
  if(NOT name MATCHES "^(zp51-sw\\.js|chiptune3/chiptune3(\\.worklet)?\\.js)$")
    list(APPEND offline_files ${name})
  endif()
endforeach()
add_custom_command(OUTPUT ${ZP51_WEB_DIR}/zp51-facts.js
  COMMAND ${CMAKE_COMMAND} -E make_directory ${ZP51_WEB_DIR}
  COMMAND zp51-pagefacts ${ZP51_WEB_DIR}/zp51-facts.js ${offline_files}
  DEPENDS zp51-pagefacts ${CMAKE_CURRENT_LIST_FILE} VERBATIM)
list(APPEND web_files ${ZP51_WEB_DIR}/zp51-facts.js)
add_custom_target(zp51_web_page ALL DEPENDS ${web_files})
add_dependencies(zp51_web_page zp51_wasm)

# The demo issue, as `zpissue web` puts any issue beside the page: its
# ZP#51.EXE without the native program (CMake refuses "#" in an OUTPUT name,
# so tables.bin, copied with it, stands for both).
if(TARGET demo_issue)
  add_custom_command(OUTPUT ${ZP51_WEB_DIR}/${ZP51_TABLES_FILE_NAME}
    COMMAND $<TARGET_FILE:zpissue> web ${CMAKE_BINARY_DIR}/demo ${ZP51_WEB_DIR} --page ${ZP51_WEB_DIR}
    DEPENDS ${CMAKE_BINARY_DIR}/demo/${ZP51_TABLES_FILE_NAME} demo_issue zpissue zp51_web_page
    COMMENT "Putting the demo issue into the browser edition"
    VERBATIM)
  add_custom_target(zp51_web_issue ALL DEPENDS ${ZP51_WEB_DIR}/${ZP51_TABLES_FILE_NAME})
endif()

# The browser test: the system Chromium driven by puppeteer-core (pinned by
# tests/web/package-lock.json; it downloads no browser of its own).
find_program(ZP51_CHROMIUM NAMES chromium chromium-browser)
find_program(ZP51_NODE node)
zp_npm_packages(tests/web web_test_node_modules)
if(ZP51_CHROMIUM AND ZP51_NODE AND web_test_node_modules AND TARGET zp51-headless
   AND TARGET demo_issue)
  add_test(NAME web_browser
    COMMAND ${ZP51_NODE} ${CMAKE_SOURCE_DIR}/tests/web/browser-test.cjs
            --web ${ZP51_WEB_DIR} --issue ${ZP51_WEB_DIR}
            --headless $<TARGET_FILE:zp51-headless> --chromium ${ZP51_CHROMIUM}
            --zpissue $<TARGET_FILE:zpissue> --zpexport $<TARGET_FILE:zpexport>)
  set_tests_properties(web_browser PROPERTIES
    ENVIRONMENT NODE_PATH=${web_test_node_modules}
    TIMEOUT 300)
else()
  message(STATUS "No chromium, node or the test's npm packages (scripts/install-deps.sh): "
                 "the browser test is not run")
endif()
