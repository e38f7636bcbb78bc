# Linux arm64, cross-built with Debian's aarch64 compiler; tests run under
# qemu-aarch64-static.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

# The C library is Debian's own arm64 one, at the archive's candidate (the
# version a release brings the amd64 build to), unpacked by scripts/deps
# arm64; the cross compiler's copy lags behind Debian's security updates. Its headers replace the cross ones
# (which come before any sysroot's in the compiler's search), after the
# compiler's C++ and built-in headers as they would stand; its crt files
# and libraries come before the cross ones. Only its static libraries are
# there: every arm64 program is linked statically (the product as a static
# PIE, the tests with -static), so that qemu needs no library tree of its
# own and the tests run the C library the product links. CMake's checks
# compile without linking for the same reason.
if(DEFINED ENV{XDG_CACHE_HOME})
  set(MORLENT_ARM64_LIBC_DEFAULT "$ENV{XDG_CACHE_HOME}/morlent/arm64-libc")
else()
  set(MORLENT_ARM64_LIBC_DEFAULT "$ENV{HOME}/.cache/morlent/arm64-libc")
endif()
set(MORLENT_ARM64_LIBC "${MORLENT_ARM64_LIBC_DEFAULT}" CACHE PATH
  "Debian's libc6-dev:arm64 and linux-libc-dev:arm64, unpacked")
if(NOT EXISTS "${MORLENT_ARM64_LIBC}/usr/lib/aarch64-linux-gnu/libc.a")
  message(FATAL_ERROR "no arm64 C library at ${MORLENT_ARM64_LIBC}: run scripts/deps arm64")
endif()
execute_process(COMMAND aarch64-linux-gnu-gcc -dumpversion
  OUTPUT_VARIABLE MORLENT_GCC_VERSION OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND aarch64-linux-gnu-gcc -print-file-name=include
  OUTPUT_VARIABLE MORLENT_GCC_INCLUDE OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
set(MORLENT_CXX_INCLUDE /usr/aarch64-linux-gnu/include/c++/${MORLENT_GCC_VERSION})
set(MORLENT_C_INCLUDES "-isystem ${MORLENT_GCC_INCLUDE} \
-isystem ${MORLENT_ARM64_LIBC}/usr/include/aarch64-linux-gnu -isystem ${MORLENT_ARM64_LIBC}/usr/include")
set(CMAKE_C_FLAGS_INIT "-nostdinc ${MORLENT_C_INCLUDES}")
set(CMAKE_CXX_FLAGS_INIT "-nostdinc -isystem ${MORLENT_CXX_INCLUDE} \
-isystem ${MORLENT_CXX_INCLUDE}/aarch64-linux-gnu -isystem ${MORLENT_CXX_INCLUDE}/backward \
${MORLENT_C_INCLUDES}")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-B${MORLENT_ARM64_LIBC}/usr/lib/aarch64-linux-gnu/")
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)

set(CMAKE_FIND_ROOT_PATH ${MORLENT_ARM64_LIBC} /usr/aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64-static)
