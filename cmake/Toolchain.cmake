# Compiler cache, linker and sanitizer settings.
find_program(QV_CCACHE ccache)
if(QV_CCACHE)
  # ccache hands the compiler the paths below the checkout relative to the build folder (base_dir),
  # so a fresh clone in another folder hits the cache of a build made here. __FILE__ is then that
  # relative path, mapped to one from the checkout's root (./src/...); debug information names the
  # build folder from the root too (./build), as the cache may hold another folder's objects.
  set(CMAKE_CXX_COMPILER_LAUNCHER "${CMAKE_COMMAND};-E;env;CCACHE_BASEDIR=${CMAKE_SOURCE_DIR};${QV_CCACHE}")
  file(RELATIVE_PATH qv_root_from_build "${CMAKE_BINARY_DIR}" "${CMAKE_SOURCE_DIR}")
  string(REGEX REPLACE "/+$" "" qv_root_from_build "${qv_root_from_build}")
  if(qv_root_from_build)
    add_compile_options("-fmacro-prefix-map=${qv_root_from_build}/=./")
  endif()
  add_compile_options("-fdebug-prefix-map=${CMAKE_SOURCE_DIR}=.")
else()
  add_compile_options("-fmacro-prefix-map=${CMAKE_SOURCE_DIR}=.")
endif()

find_program(QV_MOLD mold)
if(QV_MOLD)
  # Each segment on pages of its own: mold 1.10 can otherwise start the read-only-after-relocation
  # range at a small thread-local section in the gap before the writable segment, and the
  # loader then refuses the program ("cannot apply additional memory protection").
  add_link_options("-fuse-ld=mold" "LINKER:-z,separate-loadable-segments")
endif()

add_compile_options(-Wall -Wextra -Wno-unused-parameter)

if(QV_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=all -O1)
  add_link_options(-fsanitize=address,undefined)
  # Programs at fixed addresses: a position-independent one spends most of a short run (the sweep
  # starts about 1,500) on the loader's 900,000 relative relocations, 0.4 s against 0.27 s.
  add_link_options($<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:-no-pie>)
endif()

if(QV_TSAN)
  if(QV_SANITIZE)
    message(FATAL_ERROR "QV_TSAN and QV_SANITIZE need separate build folders")
  endif()
  # -g1: line tables only, so that race reports name files and lines.
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer -O1 -g1)
  add_link_options(-fsanitize=thread)
endif()

if(QV_FUZZ)
  # Coverage for libFuzzer in every library; the harnesses link the fuzzer's main.
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
