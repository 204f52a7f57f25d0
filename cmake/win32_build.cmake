# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows build, made with cmake/mingw-w64-i686.cmake (scripts/build-win32.sh):
# knoddel.exe, its data tree data/, and `--target package` for knoddel-win32.zip.
# The pictures, sounds and icon come from a Linux build's generator, which runs on
# the build machine: KNODDEL_HOST_DATA names that build's data tree.
set(KNODDEL_HOST_DATA ${CMAKE_SOURCE_DIR}/build/data CACHE PATH "The data tree of the Linux build")
set(KNODDEL_DATA_DIR ${CMAKE_BINARY_DIR}/data)

# No path of the build machine and no time of the link in the exe.
add_compile_options(-ffile-prefix-map=${CMAKE_SOURCE_DIR}/=)
add_link_options(-Wl,--no-insert-timestamp)

# The exe needs nothing beyond the system's own DLLs.
add_link_options(-static -static-libgcc -static-libstdc++)
add_compile_definitions(WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601)

# nlohmann's JSON is headers only: the Linux package's headers serve here as well.
set(host_headers ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${host_headers})
file(CREATE_LINK /usr/include/nlohmann ${host_headers}/nlohmann SYMBOLIC)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${host_headers})

include(cmake/libraries.cmake)

knoddel_library(knoddel_platform platform)

add_library(knoddel_text STATIC src/platform/text/text_mask.cpp src/platform/text/gdi_text.cpp)
target_include_directories(knoddel_text PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(knoddel_text PUBLIC knoddel_platform gdi32)

knoddel_library(knoddel_win32 platform/win32)
target_link_libraries(knoddel_win32 PUBLIC knoddel_platform knoddel_text ddraw dinput8 dsound dxguid winmm gdi32
  user32 ole32 uuid)

knoddel_game_libraries(knoddel_win32)
add_subdirectory(tools)  # the editor in the game builds on the level tools' libraries

# Icon resource 101 is the window's icon, as Explorer shows it too.
enable_language(RC)
set(icon_file ${KNODDEL_HOST_DATA}/icon.ico)
configure_file(${CMAKE_SOURCE_DIR}/src/platform/win32/knoddel.rc.in ${CMAKE_BINARY_DIR}/knoddel.rc @ONLY)
set_source_files_properties(${CMAKE_BINARY_DIR}/knoddel.rc PROPERTIES OBJECT_DEPENDS ${icon_file})
add_executable(knoddel WIN32 src/main.cpp ${CMAKE_BINARY_DIR}/knoddel.rc)
target_link_libraries(knoddel PRIVATE knoddel_launch)

# The data tree beside the exe: the level files from the sources, the rest from the
# Linux build.
file(GLOB level_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/level/*.dat)
add_custom_target(knoddel_data ALL
  COMMAND ${CMAKE_COMMAND} -E make_directory ${KNODDEL_DATA_DIR}/level
  COMMAND ${CMAKE_COMMAND} -E copy ${level_files} ${KNODDEL_DATA_DIR}/level
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${KNODDEL_HOST_DATA}/bilder ${KNODDEL_DATA_DIR}/bilder
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${KNODDEL_HOST_DATA}/media ${KNODDEL_DATA_DIR}/media
  COMMENT "Copying the data tree into ${KNODDEL_DATA_DIR}"
  VERBATIM)

# The zip players download: one folder with the exe, the data, a German readme and
# the licence, both with Windows line ends; his.dat is written beside the exe. Two
# builds of the same sources pack the same bytes (cmake/zip_folder.py).
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(zip_root ${CMAKE_BINARY_DIR}/zip)
set(zip_folder ${zip_root}/Knoddel)
add_custom_target(package
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${zip_root} ${CMAKE_BINARY_DIR}/knoddel-win32.zip
  COMMAND ${CMAKE_COMMAND} -E make_directory ${zip_folder}
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:knoddel> ${zip_folder}/knoddel.exe
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${KNODDEL_DATA_DIR}/bilder ${zip_folder}/bilder
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${KNODDEL_DATA_DIR}/level ${zip_folder}/level
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${KNODDEL_DATA_DIR}/media ${zip_folder}/media
  COMMAND ${CMAKE_COMMAND} -DIN=${CMAKE_SOURCE_DIR}/packaging/LIESMICH.txt -DOUT=${zip_folder}/LIESMICH.txt
    -P ${CMAKE_SOURCE_DIR}/cmake/windows_line_ends.cmake
  COMMAND ${CMAKE_COMMAND} -DIN=${CMAKE_SOURCE_DIR}/COPYING -DOUT=${zip_folder}/COPYING.txt
    -P ${CMAKE_SOURCE_DIR}/cmake/windows_line_ends.cmake
  COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/cmake/zip_folder.py ${zip_root} Knoddel
    ${CMAKE_BINARY_DIR}/knoddel-win32.zip ${CMAKE_SOURCE_DIR}/debian/changelog
  DEPENDS knoddel knoddel_data ${CMAKE_SOURCE_DIR}/packaging/LIESMICH.txt ${CMAKE_SOURCE_DIR}/COPYING
    ${CMAKE_SOURCE_DIR}/debian/changelog ${CMAKE_SOURCE_DIR}/cmake/zip_folder.py
  COMMENT "Packing ${CMAKE_BINARY_DIR}/knoddel-win32.zip"
  VERBATIM)
