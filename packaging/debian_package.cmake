# cmake --build build --target deb  makes two packages from the install's components:
#   build/knoddel_<version>_amd64.deb       the game (component game)
#   build/knoddel-site_<version>_amd64.deb  the internet highscore server (component site)
# The libraries each needs are found by dpkg-shlibdeps from its program itself.
set(CPACK_GENERATOR DEB)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL game site)
set(CPACK_PACKAGE_NAME knoddel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Knoddel developers <knoddel@example.org>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_OUTPUT_FILE_PREFIX ${CMAKE_BINARY_DIR})
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/_package)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://knoddel.example.org/)

set(CPACK_DEBIAN_GAME_PACKAGE_NAME knoddel)
set(CPACK_DEBIAN_GAME_PACKAGE_SECTION games)
# The text writer opens this font by its path.
set(CPACK_DEBIAN_GAME_PACKAGE_DEPENDS fonts-dejavu-core)
set(CPACK_DEBIAN_GAME_DESCRIPTION "bouncing ball arcade game with fourteen levels of stones
Knoddel is a bouncing ball in a toy land in the far north. Steer him through
fourteen levels: clear the colour stones by touching them in their own colour,
shove push stones, change colour at colour changers and keep away from the
death stones. The game's texts are German; keyboard and gamepads play it.")

set(CPACK_DEBIAN_SITE_PACKAGE_NAME knoddel-site)
set(CPACK_DEBIAN_SITE_PACKAGE_SECTION web)
set(CPACK_DEBIAN_SITE_PACKAGE_SUGGESTS "nginx | httpd, sqlite3")
set(CPACK_DEBIAN_SITE_DESCRIPTION "internet highscore site for the game Knoddel
The game Knoddel shows every new highscore with an Internet-Code. This web
site takes it: players enter name, score and code into a form, the site checks
the code and keeps the best scores in an SQLite database.
.
It speaks plain HTTP on the loopback address, behind the machine's web server.
A systemd unit comes with it and is not enabled: systemctl enable --now
knoddel-site starts it.")
include(CPack)

add_custom_target(deb
  COMMAND ${CMAKE_CPACK_COMMAND} -G DEB --config ${CMAKE_BINARY_DIR}/CPackConfig.cmake
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
  DEPENDS knoddel knoddel-site knoddel_data knoddel_icons knoddel_documents
  COMMENT "Packing build/knoddel_${PROJECT_VERSION}_amd64.deb and build/knoddel-site_${PROJECT_VERSION}_amd64.deb"
  VERBATIM)
