# The browser build's toolchain: Debian's emscripten, with third-party
# libraries only from HIDDENTEN_WEB_PREFIX (FreeType and pugixml built there
# by scripts/build-web.sh, and in its src/ the Debian sources of libdeflate
# and zlib, which engine/deps compiles with the game). The host's pkg-config folders and
# /usr/include are never searched: a host freetype2.pc or fontconfig.pc would
# otherwise be found and their native headers compiled into the wasm.
#   emcmake cmake -DCMAKE_TOOLCHAIN_FILE=web/toolchain.cmake -DHIDDENTEN_WEB_PREFIX=DIR ...
if(NOT DEFINED HIDDENTEN_EMSCRIPTEN_ROOT)
  set(HIDDENTEN_EMSCRIPTEN_ROOT "/usr/share/emscripten")
endif()
if(NOT HIDDENTEN_WEB_PREFIX)
  message(FATAL_ERROR "Set HIDDENTEN_WEB_PREFIX (scripts/build-web.sh does)")
endif()
# Checks that compile a test project read this file again: hand them the same values.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES HIDDENTEN_WEB_PREFIX HIDDENTEN_EMSCRIPTEN_ROOT)
# The toolchain's default emulator passes a flag node 20 refuses.
set(CMAKE_CROSSCOMPILING_EMULATOR "node;--no-experimental-fetch" CACHE FILEPATH "Runs wasm programs")

include("${HIDDENTEN_EMSCRIPTEN_ROOT}/cmake/Modules/Platform/Emscripten.cmake")

list(APPEND CMAKE_FIND_ROOT_PATH "${HIDDENTEN_WEB_PREFIX}")
set(ENV{PKG_CONFIG_LIBDIR} "${HIDDENTEN_WEB_PREFIX}/lib/pkgconfig:${EMSCRIPTEN_SYSROOT}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
set(PKG_CONFIG_USE_CMAKE_PREFIX_PATH OFF)

# Debian's emcc runs node tools at link time, which find their modules only
# through NODE_PATH; the launcher sets it for builds started by hand too.
set(CMAKE_C_LINKER_LAUNCHER env NODE_PATH=/usr/share/nodejs)
set(CMAKE_CXX_LINKER_LAUNCHER env NODE_PATH=/usr/share/nodejs)
