# The Debian package (`./dev package`): CPack's DEB generator over the install rules of
# GbInstall.cmake, configured by the package preset (release, /usr, the executable in
# /usr/games as Debian's policy has games, GB_PACKAGE_DEB).
set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "groundbreak")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "The groundbreak developers")
set(CPACK_PACKAGE_CONTACT "${GB_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "3D arcade battle over a field of ground tiles")
# Lines of the extended description stay under 80 columns, as Debian's tools ask.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "You and a computer opponent fight over a field of ground tiles. Collect\n"
       "bricks and bombs, bomb the other side's tiles and rebuild the holes with\n"
       "bricks. When the countdown ends, the side that owns more tiles wins gold,\n"
       "spent between matches on upgrades. Played with the mouse, the keyboard, a\n"
       "gamepad or a touch screen.")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME "DEB-DEFAULT")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${GB_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION "games")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${GB_HOMEPAGE}")
# dpkg-shlibdeps adds the libraries the executable links; the rest is loaded at run time: the
# font by path, OpenGL through libepoxy's dlopen of the GL dispatcher, and SDL2_mixer when the
# sound opens (engine/mixer's MixerLibrary).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, libgl1, libsdl2-mixer-2.0-0")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
