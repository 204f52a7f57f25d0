# cmake --build build --target deb  makes build/knoddel_<version>_amd64.deb; the
# libraries it needs are found by dpkg-shlibdeps from the program itself.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME knoddel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "bouncing ball arcade game with fourteen levels of stones")
set(CPACK_PACKAGE_DESCRIPTION "Knoddel is a bouncing ball in a toy land in the far north. Steer him through
fourteen levels: clear the colour stones by touching them in their own colour,
shove push stones, change colour at colour changers and keep away from the
death stones. The game's texts are German; keyboard and gamepads play it.")
set(CPACK_PACKAGE_CONTACT "Knoddel developers <knoddel@example.org>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_OUTPUT_FILE_PREFIX ${CMAKE_BINARY_DIR})
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/_package)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The text writer opens this font by its path.
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-dejavu-core)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://knoddel.example.org/)
include(CPack)

add_custom_target(deb
  COMMAND ${CMAKE_CPACK_COMMAND} -G DEB --config ${CMAKE_BINARY_DIR}/CPackConfig.cmake
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
  DEPENDS knoddel knoddel_data knoddel_icons knoddel_manual
  COMMENT "Packing build/knoddel_${PROJECT_VERSION}_amd64.deb"
  VERBATIM)
