# The WebAssembly build for phone browsers (scripts/web): the same game, its SDL2 front-end and
# OpenGL ES 3 renderer over WebGL2, written to build-web/site with the page around it.
if(NOT ROADHOLD_WEB_PREFIX)
  message(FATAL_ERROR "the web build needs -DROADHOLD_WEB_PREFIX, the folder SDL2 and Bullet were built into "
                      "(scripts/web sets it)")
endif()
set(ROADHOLD_BENCH OFF CACHE BOOL "" FORCE)
# The engine reports content errors with exceptions from the JSON reader. WebAssembly's own
# exceptions cost nothing until one is thrown; emscripten's JavaScript emulation ("js", for
# browsers older than 2022) routes every call that may throw through JavaScript.
set(ROADHOLD_WEB_EXCEPTIONS wasm CACHE STRING "How the web build throws: wasm or js")
if(ROADHOLD_WEB_EXCEPTIONS STREQUAL "wasm")
  add_compile_options(-fwasm-exceptions)
  add_link_options(-fwasm-exceptions)
elseif(ROADHOLD_WEB_EXCEPTIONS STREQUAL "js")
  add_compile_options(-fexceptions)
  add_link_options(-fexceptions)
else()
  message(FATAL_ERROR "ROADHOLD_WEB_EXCEPTIONS is \"${ROADHOLD_WEB_EXCEPTIONS}\": use wasm or js")
endif()
# Emscripten's clang 14 has only the experimental coroutines, which our one compatibility header
# selects (runtime/CoroutineSupport.h); it warns at every use that they will be removed.
add_compile_options(-Wno-deprecated-experimental-coroutine)
# Emscripten searches only its own sysroot: the header-only libraries were copied into the prefix.
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES
                      ${ROADHOLD_WEB_PREFIX}/include)
include_directories(SYSTEM ${ROADHOLD_WEB_PREFIX}/include)

# Links `target` as the page's module and puts the page, its manifest and service worker beside it.
function(roadhold_web_site target)
  set(site ${CMAKE_BINARY_DIR}/site)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${site} SUFFIX ".js")
  target_link_options(${target} PRIVATE
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
    -sEXIT_RUNTIME=0
    -sEXPORTED_RUNTIME_METHODS=ccall,FS,callMain
    -lidbfs.js
    # A "$" on a command line is eaten by the shell, so these names are kept in a file.
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/library-funcs.json
    -sEXPORTED_FUNCTIONS=@${CMAKE_SOURCE_DIR}/web/exported-functions.json
    # Without SHELL: CMake merges the repeated option and one file is dropped.
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/content@/content"
    # The font cut down to the game's characters (platform/backend/desktop/CMakeLists.txt).
    "SHELL:--preload-file ${ROADHOLD_FONT}@/fonts/DejaVuSans.ttf"
    "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/pre.js")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/pre.js ${ROADHOLD_FONT})
  add_dependencies(${target} rh_font)
  # Served compressed: the server sends name.gz to browsers that accept gzip.
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND gzip -9 -k -f ${site}/${target}.js ${site}/${target}.wasm ${site}/${target}.data
    COMMENT "Compressing the web build")
  # The page, its manifest, icons and service worker, stamped with the sizes and hashes of this build.
  file(GLOB icons CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/icons/*.png)
  add_custom_command(OUTPUT ${site}/sw.js ${site}/index.html
    COMMAND python3 ${CMAKE_SOURCE_DIR}/web/stamp-site.py ${site}
    DEPENDS ${target} ${CMAKE_SOURCE_DIR}/web/stamp-site.py ${CMAKE_SOURCE_DIR}/web/index.html
            ${CMAKE_SOURCE_DIR}/web/sw.js ${CMAKE_SOURCE_DIR}/web/manifest.webmanifest ${icons}
            ${CMAKE_SOURCE_DIR}/web/editor.html ${CMAKE_SOURCE_DIR}/web/editor.js
            ${CMAKE_SOURCE_DIR}/web/autoplay-worker.js
    COMMENT "Stamping the web page with this build's version")
  add_custom_target(${target}_page ALL DEPENDS ${site}/sw.js ${site}/index.html)
endfunction()

# Links `target` as a program for node (`node build-web/<target>.js ARGS`).
function(roadhold_web_node_program target)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR} SUFFIX ".js")
  # Compiled at start-up from the file: this emscripten's asynchronous loader would fetch() the
  # path, which node 18 and later have and cannot do with a file.
  target_link_options(${target} PRIVATE -sENVIRONMENT=node -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
                      -sEXIT_RUNTIME=1 -sWASM_ASYNC_COMPILATION=0)
endfunction()
