# `cmake --install` lays the game out as a desktop application under the prefix: the executable, its
# content beside it (found relative to the executable), a menu entry and the icon. `cpack -G DEB`
# wraps the same tree into a Debian package.
install(TARGETS gearstrike RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# Only what the game reads at run time; content/prefabs is the code that builds the scenes.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/content/anim ${CMAKE_SOURCE_DIR}/content/layouts
                  ${CMAKE_SOURCE_DIR}/content/loc ${CMAKE_SOURCE_DIR}/content/tables
        DESTINATION ${GS_INSTALL_CONTENT_DIR})
install(FILES ${CMAKE_SOURCE_DIR}/content/settings.json DESTINATION ${GS_INSTALL_CONTENT_DIR})
install(FILES ${CMAKE_SOURCE_DIR}/dist/gearstrike.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/dist/gearstrike.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

set(CPACK_PACKAGE_NAME gearstrike)
set(CPACK_PACKAGE_VENDOR "gearstrike developers")
set(CPACK_PACKAGE_CONTACT "gearstrike developers <gearstrike@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "3D merge-and-battle game")
set(CPACK_PACKAGE_DESCRIPTION
    "Merge teams of little robot soldiers on a grid, then send them into a physics-driven brawl.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The libraries come from the executable's own links (dpkg-shlibdeps); the font is read at run time,
# and the window's GL library (with a driver through it) is opened by SDL at run time, so neither
# shows in the links. --gles opens the GLES library the same way.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, libgl1")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgles2")
include(CPack)
