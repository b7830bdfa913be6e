# aarch64 Linux with Debian's cross compilers (g++-aarch64-linux-gnu). Libraries, headers and
# CMake/pkg-config files come from an arm64 Debian root used as the sysroot: $GS_ARM64_SYSROOT,
# else build/sysroot-arm64 (scripts/test-arm64 makes it). Programs run through qemu-aarch64.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

if(DEFINED ENV{GS_ARM64_SYSROOT})
  set(GS_ARM64_SYSROOT "$ENV{GS_ARM64_SYSROOT}")
elseif(NOT GS_ARM64_SYSROOT)
  get_filename_component(GS_ARM64_SYSROOT "${CMAKE_CURRENT_LIST_DIR}/../build/sysroot-arm64" ABSOLUTE)
endif()
if(NOT EXISTS "${GS_ARM64_SYSROOT}/usr/include/stdio.h")
  message(FATAL_ERROR "no arm64 sysroot at ${GS_ARM64_SYSROOT}: run scripts/test-arm64 (or set GS_ARM64_SYSROOT)")
endif()
set(CMAKE_SYSROOT "${GS_ARM64_SYSROOT}")
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(ENV{PKG_CONFIG_DIR} "")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "${CMAKE_SYSROOT}")
set(ENV{PKG_CONFIG_LIBDIR} "${CMAKE_SYSROOT}/usr/lib/aarch64-linux-gnu/pkgconfig:${CMAKE_SYSROOT}/usr/share/pkgconfig")

# ctest, test discovery and the programs the tests start run under user-mode emulation.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64 -L "${CMAKE_SYSROOT}")
