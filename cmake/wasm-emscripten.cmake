# Build for WebAssembly with Debian's emscripten: its own toolchain file (the
# one emcmake gives), then what this project needs on top of it. Programs,
# tests included, run under node, the toolchain's cross-compiling emulator.
find_program(ZEMRAS_EMXX em++ REQUIRED)
file(REAL_PATH "${ZEMRAS_EMXX}" zemras_emxx_real)
get_filename_component(zemras_emscripten_root "${zemras_emxx_real}" DIRECTORY)
include("${zemras_emscripten_root}/cmake/Modules/Platform/Emscripten.cmake")

# The core reports a bad text by throwing, so exceptions are on everywhere:
# WebAssembly's own by default; "-fexceptions" gives emscripten's
# JavaScript-emulated ones instead, for comparison.
set(ZEMRAS_WASM_EXCEPTIONS "-fwasm-exceptions" CACHE STRING "How exceptions are compiled for WebAssembly")
set(CMAKE_C_FLAGS_INIT "${ZEMRAS_WASM_EXCEPTIONS}")
set(CMAKE_CXX_FLAGS_INIT "${ZEMRAS_WASM_EXCEPTIONS}")
# The module in the .js file itself: node 20 does not load a separate .wasm.
set(CMAKE_EXE_LINKER_FLAGS_INIT "${ZEMRAS_WASM_EXCEPTIONS} -sSINGLE_FILE=1")

# An optimised link runs emscripten's JavaScript optimiser, which needs
# Debian's node modules (acorn) where Debian puts them.
set(CMAKE_C_LINKER_LAUNCHER "${CMAKE_COMMAND}" -E env NODE_PATH=/usr/share/nodejs)
set(CMAKE_CXX_LINKER_LAUNCHER "${CMAKE_COMMAND}" -E env NODE_PATH=/usr/share/nodejs)
