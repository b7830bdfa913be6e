add_library(gs_options INTERFACE)
target_compile_options(gs_options INTERFACE -Wall -Wextra -Wno-unused-parameter)
# GCC 12 reports std::string concatenations as overlapping copies at -O2 and above (a known false
# positive); it would break optimised builds under -Werror.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  target_compile_options(gs_options INTERFACE -Wno-restrict)
endif()
# The same floating point on every CPU: no fused multiply-add unless the code asks for one. GCC
# fuses a * b + c by default for arm64 (not for x86-64, which has no FMA in its base set), and a
# battle would then play out differently on a phone than on a desktop.
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  target_compile_options(gs_options INTERFACE -ffp-contract=off)
endif()
if(GS_WERROR)
  target_compile_options(gs_options INTERFACE -Werror)
endif()
if(GS_SANITIZE)
  target_compile_options(gs_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(gs_options INTERFACE -fsanitize=address,undefined)
endif()
if(GS_FUZZ)
  # Every library the targets reach gets coverage hooks and the sanitizers, not only the harnesses:
  # libFuzzer steers by the edges it sees, and a fault deep in the game must stop the run.
  target_compile_options(gs_options INTERFACE -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                                              -fno-sanitize-recover=undefined)
  target_link_options(gs_options INTERFACE -fsanitize=address,undefined)
endif()
if(GS_TSAN)
  # The tsan preset leaves warnings as warnings: GCC 12 reports impossible bounds in std::fill under
  # the race instrumentation, and the dev build already holds every warning as an error.
  target_compile_options(gs_options INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
  target_link_options(gs_options INTERFACE -fsanitize=thread)
endif()

# Each folder of sources becomes one library; new files are picked up without editing CMake.
function(gs_glob_sources out dir)
  file(GLOB_RECURSE _srcs CONFIGURE_DEPENDS "${dir}/*.cpp")
  set(${out} ${_srcs} PARENT_SCOPE)
endfunction()
