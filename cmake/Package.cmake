# `cpack` in the build folder makes a Debian package of the install tree (cmake/Install.cmake).
# Depends: the shared libraries' packages as dpkg-shlibdeps finds them, and what is opened at run
# time without being linked:
#   fonts-dejavu-core  the UI font, read from /usr/share/fonts (Debian ships fonts as packages)
#   libgl1, libegl1    the GL dispatchers SDL loads for the window; through libglx-mesa0 and
#                      libegl-mesa0 they bring Mesa's DRI drivers, unless another GL vendor
#                      library stands in for them (a proprietary driver)
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quarzo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Quarzo")
set(QUARZO_PACKAGE_MAINTAINER "Quarzo developers <quarzo@localhost>"
  CACHE STRING "Maintainer field of the Debian package")
set(CPACK_PACKAGE_CONTACT "${QUARZO_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "3D basketball shooting game")
# Plain paragraphs: CPack indents the lines and marks the empty one as Debian wants.
set(CPACK_PACKAGE_DESCRIPTION "Press a ball, swipe up, and physics carries it at the hoop: 3 points for a
clean shot, 2 off the ring. A 60-second time-limit game and an endless game
with a ball stock, coins and ball skins.")
if(TARGET quarzo-server)
  set(storage "SQLite storage")
  if(QUARZO_WITH_POSTGRESQL)
    set(storage "SQLite or PostgreSQL storage")
  endif()
  string(APPEND CPACK_PACKAGE_DESCRIPTION "

The package also holds quarzo-server, the reference game server (HTTP, with
${storage}).")
endif()
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(quarzo_run_time_depends "")
if(TARGET quarzo)
  list(APPEND quarzo_run_time_depends fonts-dejavu-core libgl1 libegl1)
endif()
list(JOIN quarzo_run_time_depends ", " CPACK_DEBIAN_PACKAGE_DEPENDS)
include(CPack)
