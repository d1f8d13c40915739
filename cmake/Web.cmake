# The browser build (emcmake cmake -S . -B build-web -DFB_WEB=ON): the libraries come from the prefix that
# scripts/web.sh fills from Debian's source packages; the header-only ones were copied into it beside them.
# No emscripten port is used (a port downloads at build time).
if(NOT EMSCRIPTEN)
  message(FATAL_ERROR "FB_WEB needs emscripten's toolchain: configure with emcmake cmake -S . -B build-web -DFB_WEB=ON")
endif()

if(DEFINED ENV{XDG_CACHE_HOME} AND NOT "$ENV{XDG_CACHE_HOME}" STREQUAL "")
  set(_fb_cache "$ENV{XDG_CACHE_HOME}")
else()
  set(_fb_cache "$ENV{HOME}/.cache")
endif()
set(FB_WEB_PREFIX "${_fb_cache}/flickboard-web/emscripten-${EMSCRIPTEN_VERSION}/prefix"
    CACHE PATH "Prefix of the libraries built for the browser (scripts/web.sh fills it)")
if(NOT EXISTS "${FB_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "No browser libraries in ${FB_WEB_PREFIX}: run ./scripts/web.sh, which builds them there")
endif()
list(PREPEND CMAKE_FIND_ROOT_PATH "${FB_WEB_PREFIX}")
list(PREPEND CMAKE_PREFIX_PATH "${FB_WEB_PREFIX}")

# Nothing in the browser runs the tests, the benchmarks or the picture bake (the game draws its pictures on
# first use and keeps them in the browser's storage).
set(FB_BUILD_TESTS OFF)
set(FB_BUILD_BENCH OFF)
set(FB_BAKE_PICTURES OFF)

# What emscripten 3.1's libc++ lacks of C++20 (see the files there).
include_directories(BEFORE SYSTEM "${CMAKE_CURRENT_LIST_DIR}/web-include")
# C++ exceptions are caught as at home (emscripten's default aborts on the first throw); no emscripten port.
# clang 14 takes the C++20 names of <coroutine> above for the experimental ones they are, and says so.
add_compile_options(-fexceptions -sUSE_SDL=0 -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions -sUSE_SDL=0)

# emcc's JavaScript passes need Debian's node modules (node-acorn), which a node of another origin does not
# look for.
set(CMAKE_CXX_LINKER_LAUNCHER "${CMAKE_COMMAND}" -E env "NODE_PATH=/usr/share/nodejs:/usr/lib/nodejs")

add_library(fb_web_headers INTERFACE)
target_include_directories(fb_web_headers SYSTEM INTERFACE "${FB_WEB_PREFIX}/include")
add_library(spdlog::spdlog INTERFACE IMPORTED)
target_link_libraries(spdlog::spdlog INTERFACE fb_web_headers)
target_compile_definitions(spdlog::spdlog INTERFACE SPDLOG_FMT_EXTERNAL FMT_HEADER_ONLY)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_link_libraries(nlohmann_json::nlohmann_json INTERFACE fb_web_headers)
add_library(CLI11::CLI11 INTERFACE IMPORTED)
target_link_libraries(CLI11::CLI11 INTERFACE fb_web_headers)

# The renderer's GL is WebGL 2, through emscripten's GLES3 headers: no loader library.
add_library(fb_gl INTERFACE)
target_link_options(fb_gl INTERFACE -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)
set(FB_GL fb_gl)

# fb_web_page(TARGET): the game as build-web/web/index.html, .js, .wasm and .data (the resources and the
# fonts packed at /assets and /fonts), in the page shell of web/.
function(fb_web_page target)
  set(_out "${CMAKE_BINARY_DIR}/web")
  set(_fonts "/usr/share/fonts/truetype/dejavu")
  foreach(_f DejaVuSans.ttf DejaVuSans-Bold.ttf)
    if(NOT EXISTS "${_fonts}/${_f}")
      message(FATAL_ERROR "${_fonts}/${_f} is missing: install the package fonts-dejavu-core")
    endif()
  endforeach()
  set_target_properties(${target} PROPERTIES OUTPUT_NAME index SUFFIX ".html" RUNTIME_OUTPUT_DIRECTORY "${_out}")
  target_link_options(${target} PRIVATE
    "SHELL:--shell-file ${CMAKE_SOURCE_DIR}/web/index.html"
    "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/pre.js"
    "SHELL:--preload-file ${FB_ASSETS_DIR}/Resources@/assets/Resources"
    "SHELL:--preload-file ${_fonts}/DejaVuSans.ttf@/fonts/DejaVuSans.ttf"
    "SHELL:--preload-file ${_fonts}/DejaVuSans-Bold.ttf@/fonts/DejaVuSans-Bold.ttf"
    -lidbfs.js -sFORCE_FILESYSTEM=1 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
    -sEXPORTED_RUNTIME_METHODS=ccall,cwrap,FS -sMINIFY_HTML=0
    "SHELL:--js-library ${CMAKE_SOURCE_DIR}/web/library.js")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${CMAKE_SOURCE_DIR}/web/index.html"
               "${CMAKE_SOURCE_DIR}/web/pre.js"
               "${CMAKE_SOURCE_DIR}/web/library.js")
endfunction()

# SDL2_ttf and SDL2_mixer built static name their targets -static; the game links the plain names.
find_package(SDL2_ttf REQUIRED CONFIG)
find_package(SDL2_mixer REQUIRED CONFIG)
foreach(_lib SDL2_ttf SDL2_mixer)
  if(NOT TARGET ${_lib}::${_lib})
    add_library(${_lib}::${_lib} INTERFACE IMPORTED)
    target_link_libraries(${_lib}::${_lib} INTERFACE ${_lib}::${_lib}-static)
  endif()
endforeach()
