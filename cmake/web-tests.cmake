# The engine's unit tests that need no backend, as wasm run by node from ctest. Folders whose tests use
# the null backend stay on the desktop: its fonts are SDL2_ttf and fontconfig.
find_program(ZANTIC_NODE node NO_CMAKE_FIND_ROOT_PATH REQUIRED)

# Debian's GoogleTest source, compiled by emcc like the code it tests.
set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)

enable_testing()
set(ZANTIC_WEB_TESTS engine/base engine/actions engine/services)
foreach(rel ${ZANTIC_WEB_TESTS})
  string(REPLACE "/" "_" name "test_${rel}")
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${rel}/*.cpp)
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE zantic_engine GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE ZANTIC_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  # The real file system through node, so the tests' temporary folders and assets are the host's.
  target_link_options(${name} PRIVATE ${ZANTIC_WEB_LINK_OPTIONS} -sENVIRONMENT=node -sNODERAWFS=1
    -sEXIT_RUNTIME=1)
  set_target_properties(${name} PROPERTIES SUFFIX .js)
  # 3.1.6's loader fetches the .wasm whenever fetch() exists, which node 18+ has and which cannot read a file.
  add_test(NAME web/${rel} COMMAND ${ZANTIC_NODE} --no-experimental-fetch $<TARGET_FILE:${name}>
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
  set_tests_properties(web/${rel} PROPERTIES TIMEOUT 300)
endforeach()

# ---- the page in headless Chromium, driven by puppeteer-core (scripts/setup installs it with npm ci).
# The runs are compared with the desktop's zantic of the debug preset, which scripts/test builds first.
if(TARGET zantic_web)
  set(ZANTIC_DESKTOP_BINARY "${CMAKE_SOURCE_DIR}/build/debug/zantic" CACHE FILEPATH
    "The desktop's zantic that the browser tests compare the page with")
  file(GLOB browser_tests CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/web/*.test.mjs)
  foreach(file ${browser_tests})
    get_filename_component(name ${file} NAME_WE)
    add_test(NAME web/page/${name} COMMAND ${ZANTIC_NODE} --test ${file} WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
    set_tests_properties(web/page/${name} PROPERTIES TIMEOUT 600
      ENVIRONMENT "ZANTIC_WEB_SITE=${CMAKE_BINARY_DIR}/site;ZANTIC_SOURCE_DIR=${CMAKE_SOURCE_DIR};ZANTIC_DESKTOP_BINARY=${ZANTIC_DESKTOP_BINARY};ZANTIC_WEB_SHOTS=${CMAKE_BINARY_DIR}/web-shots"
      # Each file starts its own browser: a few at once.
      PROCESSORS 2)
  endforeach()
endif()
