# The browser build (the `web` preset, emscripten's toolchain): the engine and the game as static
# libraries, libplist from its copy in third_party/, and the engine's unit tests run under node.
#
# None of the desktop's look-ups happen here: pkg-config and find_package would find the host's x86-64
# archives (SDL2, mpg123, fontconfig, GoogleTest) and the link would fail on them. Header-only
# libraries come in through a folder of this build that holds them alone, never through the host's
# whole include folder, which would shadow emscripten's own C library headers.

# What every module of this build links with. One thread (no -pthread: no SharedArrayBuffer, no special
# server headers) and no ASYNCIFY, which makes the module much larger and re-entering it from the page
# unsafe: the browser's animation frame drives the loop.
set(ZANTIC_WEB_LINK_OPTIONS -sALLOW_MEMORY_GROWTH=1)

# Makes `target` a module the page loads: a .js beside its .wasm, for the browser alone. emcc's own
# .html output is not used: the page is ours (and 3.1.6's HTML minifier fails on Debian).
function(zantic_web_module target)
  set_target_properties(${target} PROPERTIES SUFFIX .js)
  target_link_options(${target} PRIVATE ${ZANTIC_WEB_LINK_OPTIONS} -sENVIRONMENT=web)
endfunction()

# ---- header-only libraries of the host, each through a narrow folder
find_path(ZANTIC_NLOHMANN_PARENT nlohmann/json.hpp PATHS /usr/include NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
find_path(ZANTIC_STB_DIR stb_image.h PATHS /usr/include/stb NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT ZANTIC_NLOHMANN_PARENT OR NOT ZANTIC_STB_DIR)
  message(FATAL_ERROR "The web build needs nlohmann-json3-dev and libstb-dev: run scripts/setup")
endif()
set(ZANTIC_WEB_INCLUDE ${CMAKE_BINARY_DIR}/web-include)
file(MAKE_DIRECTORY ${ZANTIC_WEB_INCLUDE})
file(CREATE_LINK ${ZANTIC_NLOHMANN_PARENT}/nlohmann ${ZANTIC_WEB_INCLUDE}/nlohmann SYMBOLIC)
add_library(zantic_web_headers INTERFACE)
target_include_directories(zantic_web_headers SYSTEM INTERFACE ${ZANTIC_WEB_INCLUDE})
# stb's folder holds stb's headers alone; the web backend decodes and encodes images with them.
add_library(zantic_web_stb INTERFACE)
target_include_directories(zantic_web_stb SYSTEM INTERFACE ${ZANTIC_STB_DIR})

# ---- libplist, from its C sources kept in the tree
set(PLIST_DIR ${CMAKE_SOURCE_DIR}/third_party/libplist)
add_library(zantic_plist STATIC
  ${PLIST_DIR}/src/base64.c ${PLIST_DIR}/src/bytearray.c ${PLIST_DIR}/src/hashtable.c
  ${PLIST_DIR}/src/ptrarray.c ${PLIST_DIR}/src/time64.c ${PLIST_DIR}/src/xplist.c
  ${PLIST_DIR}/src/bplist.c ${PLIST_DIR}/src/plist.c
  ${PLIST_DIR}/libcnary/node.c ${PLIST_DIR}/libcnary/node_list.c)
target_include_directories(zantic_plist SYSTEM PUBLIC ${PLIST_DIR}/include)
target_include_directories(zantic_plist PRIVATE ${PLIST_DIR} ${PLIST_DIR}/src ${PLIST_DIR}/libcnary/include)
target_compile_definitions(zantic_plist PRIVATE HAVE_CONFIG_H)
# Someone else's code, as it is: its warnings are not ours to fix.
target_compile_options(zantic_plist PRIVATE -w)

# ---- engine: everything but the backends, which are the desktop's and the tests'
file(GLOB_RECURSE ENGINE_SOURCES CONFIGURE_DEPENDS engine/*.cpp)
list(FILTER ENGINE_SOURCES EXCLUDE REGEX "/engine/backend/")
add_library(zantic_engine STATIC ${ENGINE_SOURCES})
target_include_directories(zantic_engine PUBLIC ${CMAKE_SOURCE_DIR})
target_compile_definitions(zantic_engine PRIVATE ZANTIC_INSTALLED_ASSETS="assets"
  ZANTIC_VERSION="${PROJECT_VERSION}")
target_link_libraries(zantic_engine PUBLIC zantic_plist zantic_web_headers)

# ---- the game, without the JNI bridge and the desktop's entry point
file(GLOB_RECURSE GAME_SOURCES CONFIGURE_DEPENDS
  app/*.cpp scene/*.cpp playfield/*.cpp persistence/*.cpp dialogs/*.cpp platform/*.cpp screens/*.cpp)
list(FILTER GAME_SOURCES EXCLUDE REGEX "/app/main\\.cpp$")
list(FILTER GAME_SOURCES EXCLUDE REGEX "/platform/jni/")
add_library(zantic_game STATIC ${GAME_SOURCES})
target_link_libraries(zantic_game PUBLIC zantic_engine)
set(ZANTIC_STORE_LINK "https://zantic.example/get" CACHE STRING "The game's store link by default")
set_source_files_properties(platform/StoreLink.cpp PROPERTIES
  COMPILE_DEFINITIONS "ZANTIC_STORE_LINK=\"${ZANTIC_STORE_LINK}\"")

# ---- the page's module: web/CMakeLists.txt
add_subdirectory(web)

# ---- the engine's unit tests under node
include(cmake/web-tests.cmake)
