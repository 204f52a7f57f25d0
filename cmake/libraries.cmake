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
  add_library(${name} STATIC ${all})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
endfunction()

# The game and what runs it, the same on both systems; backend is the library of
# the system's window, display, keyboard and sound.
function(knoddel_game_libraries backend)
  knoddel_library(knoddel_headless platform/headless)
  target_link_libraries(knoddel_headless PUBLIC knoddel_platform knoddel_text)

  knoddel_library(knoddel_game shell display input sound play screens)
  target_link_libraries(knoddel_game PUBLIC knoddel_platform)

  knoddel_library(knoddel_launch launch)
  target_link_libraries(knoddel_launch PUBLIC knoddel_game knoddel_headless ${backend} nlohmann_json::nlohmann_json)
endfunction()
