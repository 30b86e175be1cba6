# The web build's site: build/web/ holds the page, the script, the wasm, the packed assets, the
# manifest, the icons, the service worker and the one-file page. Included from app/CMakeLists.txt.
set(_web ${CMAKE_SOURCE_DIR}/app/web)
set(_tools ${CMAKE_SOURCE_DIR}/tools/web)
set(_site ${CMAKE_BINARY_DIR})
# Debian's python first: the packages the tools need (fontTools) are installed for it.
find_program(CARPARK_PYTHON3 python3 HINTS /usr/bin REQUIRED)

file(GLOB _web_srcs CONFIGURE_DEPENDS ${_web}/*.cpp)
list(REMOVE_ITEM _web_srcs ${_web}/StateQuery.cpp)  # in carpark_app, where the tests see it
add_executable(carpark ${_web_srcs})
target_link_libraries(carpark PRIVATE carpark_app)
set_target_properties(carpark PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${_site})

# The assets go in one packed file beside the wasm, mounted at /assets, from a copy made small
# (JSON minified, the font cut to the baked glyphs); generated sounds, where the build makes
# them, join them under /assets/sounds.
file(GLOB_RECURSE _assets CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
set(_small_assets ${CMAKE_BINARY_DIR}/packed-assets)
add_custom_command(OUTPUT ${_small_assets}.stamp
    COMMAND ${CARPARK_PYTHON3} ${_tools}/pack-assets ${CMAKE_SOURCE_DIR}/assets ${_small_assets}
            ${_small_assets}.stamp
    DEPENDS ${_assets} ${_tools}/pack-assets VERBATIM)
add_custom_target(packed_assets DEPENDS ${_small_assets}.stamp)
add_dependencies(carpark packed_assets)
# (SHELL: keeps each flag with its path: CMake folds repeated options into one.)
set(_packed "SHELL:--preload-file ${_small_assets}@/assets")
if(TARGET sounds AND DEFINED CARPARK_SOUND_DIR)
    list(APPEND _packed "SHELL:--preload-file ${CARPARK_SOUND_DIR}@/assets/sounds")
    add_dependencies(carpark sounds)
endif()
# Generators made by this toolchain run under node at build time: they must write the real disk,
# and compile their wasm at once (this emscripten's loader mistakes node's fetch for a browser's).
if(TARGET soundgen)
    target_link_options(soundgen PRIVATE -sNODERAWFS=1 -sENVIRONMENT=node -sWASM_ASYNC_COMPILATION=0)
endif()
target_link_options(carpark PRIVATE
    -lidbfs.js -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=web
    -sEXPORTED_FUNCTIONS=_main,_carpark_query,_carpark_render_stats -sEXPORTED_RUNTIME_METHODS=ccall
    "SHELL:--js-library ${_web}/library.js" ${_packed})
set_property(TARGET carpark APPEND PROPERTY LINK_DEPENDS ${_web}/library.js ${_small_assets}.stamp)

# The closure compiler (npm ci in tools/web) shrinks the script to less than half; this
# emscripten looks for it under EM_CLOSURE_COMPILER.
set(_closure ${_tools}/node_modules/.bin/google-closure-compiler)
if(EXISTS ${_closure})
    target_link_options(carpark PRIVATE --closure 1)
    set_property(TARGET carpark PROPERTY
        CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env EM_CLOSURE_COMPILER=${_closure})
else()
    message(WARNING "no closure compiler (run npm ci in tools/web): the script stays large")
endif()

set(_page)
foreach(_file index.html manifest.webmanifest)
    add_custom_command(OUTPUT ${_site}/${_file}
        COMMAND ${CMAKE_COMMAND} -E copy ${_web}/${_file} ${_site}/${_file}
        DEPENDS ${_web}/${_file} VERBATIM)
    list(APPEND _page ${_site}/${_file})
endforeach()
add_custom_command(OUTPUT ${_site}/icon-192.png ${_site}/icon-512.png
    COMMAND ${CARPARK_PYTHON3} ${_tools}/make-icon ${_site}
    DEPENDS ${_tools}/make-icon VERBATIM)
list(APPEND _page ${_site}/icon-192.png ${_site}/icon-512.png)

# The service worker's cache is named after the content of what it keeps, so a new build
# replaces the old cache and an unchanged one keeps it.
set(_cached index.html carpark.js carpark.wasm carpark.data manifest.webmanifest icon-192.png
    icon-512.png)
add_custom_command(OUTPUT ${_site}/sw.js
    COMMAND ${CARPARK_PYTHON3} ${_tools}/stamp-service-worker ${_web}/sw.js ${_site} ${_cached}
    DEPENDS carpark ${_page} ${_web}/sw.js ${_tools}/stamp-service-worker VERBATIM)
add_custom_command(OUTPUT ${_site}/carpark-single.html
    COMMAND ${CARPARK_PYTHON3} ${_tools}/single-html ${_site} ${_site}/carpark-single.html
    DEPENDS carpark ${_page} ${_tools}/single-html VERBATIM)
add_custom_target(web_site ALL DEPENDS ${_page} ${_site}/sw.js ${_site}/carpark-single.html)
