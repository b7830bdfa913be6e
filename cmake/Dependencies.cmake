# Every library comes from Debian's packages; nothing is vendored.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(Bullet REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(SDL2 REQUIRED)
find_package(CURL REQUIRED)
find_package(spdlog REQUIRED)
find_package(fmt REQUIRED)
find_package(CLI11 REQUIRED)
find_package(glm REQUIRED)
find_package(OpenGL REQUIRED COMPONENTS OpenGL EGL)
pkg_check_modules(NETTLE REQUIRED IMPORTED_TARGET nettle)
# The local collector and its test fixture (HTTP and HTTPS).
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)

# Bullet's config file exports variables, not targets.
add_library(gs_bullet INTERFACE)
target_include_directories(gs_bullet SYSTEM INTERFACE ${BULLET_INCLUDE_DIRS})
target_link_libraries(gs_bullet INTERFACE BulletDynamics BulletCollision LinearMath)
if(BULLET_LIBRARY_DIRS)
  target_link_directories(gs_bullet INTERFACE ${BULLET_LIBRARY_DIRS})
endif()

# stb is header-only; Debian puts it under /usr/include/stb.
find_path(STB_INCLUDE_DIR stb_truetype.h PATH_SUFFIXES stb REQUIRED)
add_library(gs_stb INTERFACE)
target_include_directories(gs_stb SYSTEM INTERFACE ${STB_INCLUDE_DIR})

find_file(GS_FONT_FILE DejaVuSans.ttf PATHS /usr/share/fonts/truetype/dejavu)
