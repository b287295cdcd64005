# The installed layout (GNUInstallDirs) and the rules that fill it: the executable, the content,
# the desktop entry, AppStream metadata, the icon theme, the manual page and the licence.
include(GNUInstallDirs)

set(GB_DESKTOP_ID "org.groundbreak.Groundbreak" CACHE STRING
    "Reverse-DNS id of the desktop entry, the AppStream component, the icon and the window")
set(GB_HOMEPAGE "https://groundbreak.org" CACHE STRING "The project's web site")
set(GB_SCREENSHOT_URL "${GB_HOMEPAGE}/screenshots" CACHE STRING
    "Where the web site serves docs/screenshots (AppStream asks for web addresses)")
set(GB_PACKAGE_MAINTAINER "groundbreak developers <dev@groundbreak.org>" CACHE STRING
    "Maintainer named by the package and its changelog")
option(GB_PACKAGE_DEB "Install the licence and changelog as a Debian package keeps them" OFF)

# The release this tree is; the metainfo's release and the package changelog share it.
set(GB_RELEASE_DATE "2026-12-26")
set(GB_RELEASE_NOTE "First installable release: menu entry, icons, metadata, manual, package")

set(GB_INSTALL_CONTENT_DIR "${CMAKE_INSTALL_DATADIR}/groundbreak/content")
# The executable finds its content through this path (engine/assets/ContentDirectory), so the
# lookup follows whatever BINDIR and DATADIR the install was configured with.
file(RELATIVE_PATH GB_CONTENT_FROM_BINDIR "${CMAKE_INSTALL_FULL_BINDIR}"
     "${CMAKE_INSTALL_FULL_DATADIR}/groundbreak/content")

set(GB_DIST_DIR "${PROJECT_BINARY_DIR}/dist")

# Fails the configure step when the metadata names a screenshot that docs/screenshots lacks.
function(gb_check_screenshots template)
  file(STRINGS "${template}" lines REGEX "@GB_SCREENSHOT_URL@/")
  foreach(line ${lines})
    string(REGEX REPLACE ".*@GB_SCREENSHOT_URL@/([^<]+)<.*" "\\1" shot "${line}")
    if(NOT EXISTS "${PROJECT_SOURCE_DIR}/docs/screenshots/${shot}")
      message(FATAL_ERROR "${template} names docs/screenshots/${shot}, which does not exist")
    endif()
  endforeach()
endfunction()

function(gb_configure_desktop_files)
  configure_file("${PROJECT_SOURCE_DIR}/dist/groundbreak.desktop.in"
                 "${GB_DIST_DIR}/${GB_DESKTOP_ID}.desktop" @ONLY)
  gb_check_screenshots("${PROJECT_SOURCE_DIR}/dist/groundbreak.metainfo.xml.in")
  configure_file("${PROJECT_SOURCE_DIR}/dist/groundbreak.metainfo.xml.in"
                 "${GB_DIST_DIR}/${GB_DESKTOP_ID}.metainfo.xml" @ONLY)
  install(FILES "${GB_DIST_DIR}/${GB_DESKTOP_ID}.desktop" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
  install(FILES "${GB_DIST_DIR}/${GB_DESKTOP_ID}.metainfo.xml" DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
endfunction()

# The icon theme is drawn by the game's own code at build time (app/icon).
function(gb_build_icons)
  set(theme "${GB_DIST_DIR}/hicolor")
  set(outputs "${theme}/scalable/apps/${GB_DESKTOP_ID}.svg")
  foreach(size 16 22 24 32 48 64 128 256 512)
    list(APPEND outputs "${theme}/${size}x${size}/apps/${GB_DESKTOP_ID}.png")
  endforeach()
  add_custom_command(OUTPUT ${outputs}
                     COMMAND "${CMAKE_COMMAND}" -E env ASAN_OPTIONS=detect_leaks=0
                             $<TARGET_FILE:groundbreak-icons> "${theme}" "${GB_DESKTOP_ID}"
                     DEPENDS groundbreak-icons
                     COMMENT "Drawing the icon theme")
  add_custom_target(gb_icons ALL DEPENDS ${outputs})
  install(DIRECTORY "${theme}" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons")
endfunction()

# The manual page is printed at build time from the command line's own option table (app/manual)
# and kept compressed, as man and Debian's tools expect.
function(gb_build_manual)
  set(page "${GB_DIST_DIR}/groundbreak.6")
  add_custom_command(OUTPUT "${page}.gz"
                     COMMAND "${CMAKE_COMMAND}" -E env ASAN_OPTIONS=detect_leaks=0
                             $<TARGET_FILE:groundbreak-manual> "${page}" "${PROJECT_VERSION}" "${GB_RELEASE_DATE}"
                             "${CMAKE_INSTALL_FULL_DATADIR}/groundbreak/content"
                     COMMAND gzip -9nkf "${page}"
                     DEPENDS groundbreak-manual
                     COMMENT "Printing the manual page")
  add_custom_target(gb_manual ALL DEPENDS "${page}.gz")
  install(FILES "${page}.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/man6")
endfunction()

# A plain install keeps the licence as LICENSE; a Debian package keeps it as the machine-readable
# copyright file with a changelog beside it, as Debian's policy asks.
function(gb_install_docs)
  if(NOT GB_PACKAGE_DEB)
    install(FILES "${PROJECT_SOURCE_DIR}/LICENSE" DESTINATION "${CMAKE_INSTALL_DOCDIR}")
    return()
  endif()
  file(READ "${PROJECT_SOURCE_DIR}/LICENSE" licence)
  string(REGEX REPLACE "^.*(Permission is hereby granted)" "\\1" licence "${licence}")
  string(STRIP "${licence}" licence)
  string(REGEX REPLACE "\n\n" "\n.\n" licence "${licence}")
  string(REGEX REPLACE "\n" "\n " licence "${licence}")
  set(GB_LICENSE_PARAGRAPH " ${licence}")
  configure_file("${PROJECT_SOURCE_DIR}/dist/copyright.in" "${GB_DIST_DIR}/copyright" @ONLY)

  execute_process(COMMAND date -u -R -d "${GB_RELEASE_DATE}"
                  OUTPUT_VARIABLE GB_RELEASE_DATE_RFC2822 OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  configure_file("${PROJECT_SOURCE_DIR}/dist/changelog.in" "${GB_DIST_DIR}/changelog" @ONLY)
  add_custom_command(OUTPUT "${GB_DIST_DIR}/changelog.gz"
                     COMMAND gzip -9nkf "${GB_DIST_DIR}/changelog"
                     DEPENDS "${GB_DIST_DIR}/changelog")
  add_custom_target(gb_changelog ALL DEPENDS "${GB_DIST_DIR}/changelog.gz")
  install(FILES "${GB_DIST_DIR}/copyright" "${GB_DIST_DIR}/changelog.gz" DESTINATION "${CMAKE_INSTALL_DOCDIR}")
endfunction()

function(gb_install_game)
  install(TARGETS groundbreak RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
  # The test_* levels are fixtures of the test suites, not part of the game.
  install(DIRECTORY "${PROJECT_SOURCE_DIR}/content/" DESTINATION "${GB_INSTALL_CONTENT_DIR}"
          PATTERN "README.md" EXCLUDE REGEX "/levels/test_[^/]*$" EXCLUDE)
  gb_configure_desktop_files()
  gb_build_icons()
  gb_build_manual()
  gb_install_docs()
endfunction()
