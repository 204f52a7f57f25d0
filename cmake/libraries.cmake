# SPDX-License-Identifier: GPL-3.0-or-later
# Shown under the highscore list: the address of the internet highscore site.
set(KNODDEL_HIGHSCORE_URL "knoddel.example.org/highscore" CACHE STRING
  "Web address of the internet highscore site, as the highscore list shows it")
if(NOT KNODDEL_HIGHSCORE_URL MATCHES "^[A-Za-z0-9._~:/?#@!$&'()*+,;=%-]+$")
  message(FATAL_ERROR "KNODDEL_HIGHSCORE_URL must be a plain web address, got '${KNODDEL_HIGHSCORE_URL}'")
endif()
string(LENGTH "${KNODDEL_HIGHSCORE_URL}" url_length)
if(url_length GREATER 30)
  message(FATAL_ERROR "KNODDEL_HIGHSCORE_URL has ${url_length} characters; the list has room for 30 beside the stone legend")
endif()

# Files that belong to a library of their own although they sit in a layer's folder.
set(KNODDEL_SHARED_SOURCES ${CMAKE_SOURCE_DIR}/src/screens/internet_code.cpp)

# One library per layer; every .cpp in its folders belongs to it, except the files
# of the other system (name_windows.cpp builds only for Windows, name_posix.cpp
# everywhere else).
function(knoddel_library name)
  set(all)
  foreach(dir ${ARGN})
    file(GLOB found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${dir}/*.cpp)
    list(APPEND all ${found})
  endforeach()
  if(WIN32)
    list(FILTER all EXCLUDE REGEX "_posix\\.cpp$")
  else()
    list(FILTER all EXCLUDE REGEX "_windows\\.cpp$")
  endif()
  list(REMOVE_ITEM all ${KNODDEL_SHARED_SOURCES})
  add_library(${name} STATIC ${all})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
endfunction()

# The game and what runs it, the same on both systems; backend is the library of
# the system's window, display, keyboard and sound.
function(knoddel_game_libraries backend)
  knoddel_library(knoddel_headless platform/headless)
  target_link_libraries(knoddel_headless PUBLIC knoddel_platform knoddel_text)

  # The Internet-Code: the game shows it, the highscore site checks it.
  add_library(knoddel_internet_code STATIC ${KNODDEL_SHARED_SOURCES})
  target_include_directories(knoddel_internet_code PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(knoddel_internet_code PUBLIC knoddel_platform)  # its rand()

  knoddel_library(knoddel_game shell display input sound play screens)
  target_link_libraries(knoddel_game PUBLIC knoddel_platform knoddel_internet_code)
  target_compile_definitions(knoddel_game PUBLIC KNODDEL_HIGHSCORE_URL="${KNODDEL_HIGHSCORE_URL}")

  # The level editor builds on the level tools' checks and search (tools/).
  knoddel_library(knoddel_editor editor)
  find_package(Threads REQUIRED)
  target_link_libraries(knoddel_editor PUBLIC knoddel_game knoddel_levelcheck knoddel_solve Threads::Threads)

  knoddel_library(knoddel_launch launch)
  target_link_libraries(knoddel_launch PUBLIC knoddel_game knoddel_editor knoddel_headless ${backend}
                        nlohmann_json::nlohmann_json)
  target_compile_definitions(knoddel_launch PRIVATE KNODDEL_VERSION="${PROJECT_VERSION}")
endfunction()
