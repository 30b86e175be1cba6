# Settings of the web build (emscripten), included from the top CMakeLists.txt.

# nlohmann-json and stb are Debian's header-only packages. Adding /usr/include itself would put
# glibc's headers ahead of emscripten's, so only their folders are linked into one of our own.
set(CARPARK_HOST_HEADERS ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${CARPARK_HOST_HEADERS})
foreach(_lib nlohmann stb)
    if(NOT EXISTS /usr/include/${_lib})
        message(FATAL_ERROR "/usr/include/${_lib} is missing (tools/dev/install-deps.sh installs it)")
    endif()
    file(CREATE_LINK /usr/include/${_lib} ${CARPARK_HOST_HEADERS}/${_lib} SYMBOLIC)
endforeach()
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${CARPARK_HOST_HEADERS})

# The data layer catches nlohmann's exceptions, so catching must work (emscripten turns it off by
# default and aborts on a throw).
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# This libc++ has coroutines only in <experimental/coroutine> (engine/core/Compat.h), which its
# clang calls deprecated at every co_await.
add_compile_options(-Wno-deprecated-experimental-coroutine)

# GLFW, WebGL 2 and OpenAL are built into emscripten: flags, not libraries.
add_library(carpark_web_platform INTERFACE)
target_link_options(carpark_web_platform INTERFACE
    -sUSE_GLFW=3 -sFULL_ES3=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -lopenal)
