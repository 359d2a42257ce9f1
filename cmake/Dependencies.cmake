# Every library the engine, the show and the tools link, gathered in one interface target.
find_package(PkgConfig REQUIRED)
find_package(OpenGL REQUIRED)
find_package(GLEW REQUIRED)
find_package(SDL REQUIRED)
# FLTK: Debian's CMake package wants the fluid designer installed, so find the library directly.
find_library(FLTK_LIBRARY NAMES fltk REQUIRED)
find_path(FLTK_INCLUDE_DIR NAMES FL/Fl.H REQUIRED)
find_package(DevIL REQUIRED)
find_package(LibArchive REQUIRED)
find_package(Freetype REQUIRED)
find_package(Threads REQUIRED)
pkg_check_modules(MPG123 REQUIRED IMPORTED_TARGET libmpg123)
find_library(NOISE_LIBRARY NAMES libnoise.so noise REQUIRED)
find_path(NOISE_INCLUDE_DIR NAMES noise/noise.h libnoise/noise.h REQUIRED)

add_library(zz_deps INTERFACE)
target_include_directories(zz_deps INTERFACE
  ${SDL_INCLUDE_DIR} ${FLTK_INCLUDE_DIR} ${IL_INCLUDE_DIR} ${NOISE_INCLUDE_DIR})
target_link_libraries(zz_deps INTERFACE
  OpenGL::GL OpenGL::GLU GLEW::GLEW ${SDL_LIBRARY} ${FLTK_LIBRARY}
  ${IL_LIBRARIES} ${ILU_LIBRARIES} LibArchive::LibArchive Freetype::Freetype
  PkgConfig::MPG123 ${NOISE_LIBRARY} Threads::Threads m)
