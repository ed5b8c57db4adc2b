# The browser build (emcmake, libraries from scripts/web.sh): the same engine, game and app
# as the desktop, with the platform edges swapped for the browser's: HTTP through the
# page's fetch, reachability from navigator.onLine, no worker threads, and a frame loop
# that the page drives. Saved data lives in the browser's storage (web/storage.js).

find_package(SDL2 REQUIRED CONFIG)
find_package(SDL2_image REQUIRED CONFIG)
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
# nlohmann/json is headers only: the host's, through a folder that holds nothing else, so
# no other host header can reach the WebAssembly build.
find_path(CARSERVICE_JSON_DIR nlohmann/json.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH REQUIRED)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/json-include)
file(CREATE_LINK ${CARSERVICE_JSON_DIR}/nlohmann ${CMAKE_BINARY_DIR}/json-include/nlohmann SYMBOLIC)
# stb_truetype, headers only, from the host's folder of stb headers (it holds nothing else).
find_path(CARSERVICE_STB_DIR stb_truetype.h PATHS /usr/include/stb NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)

# Emscripten's libc++ 13 lacks <coroutine> and floating-point charconv: web/compat fills
# those gaps ahead of the system headers.
add_compile_options(-Wno-deprecated-experimental-coroutine)
# The game's GCC-only pragmas (GCC 12's false -Wmaybe-uninitialized) name warning groups
# that clang does not have.
add_compile_options(-Wno-unknown-warning-option)
include_directories(BEFORE ${CMAKE_SOURCE_DIR}/web/compat)

file(GLOB_RECURSE ENGINE_SOURCES CONFIGURE_DEPENDS engine/*.cpp)
list(FILTER ENGINE_SOURCES EXCLUDE REGEX "engine/(backend/sdl|backend/web|audio/check)/")
list(FILTER ENGINE_SOURCES EXCLUDE REGEX "engine/platform/(http|curl_library|reachability|workers)\\.cpp$")
file(GLOB WEB_ENGINE_SOURCES CONFIGURE_DEPENDS engine/backend/web/*.cpp)
add_library(engine STATIC ${ENGINE_SOURCES} ${WEB_ENGINE_SOURCES})
target_include_directories(engine PUBLIC ${CMAKE_SOURCE_DIR})
target_include_directories(engine SYSTEM PUBLIC ${CMAKE_BINARY_DIR}/json-include)
target_link_libraries(engine PUBLIC PNG::PNG JPEG::JPEG)

file(GLOB_RECURSE ENGINE_SDL_SOURCES CONFIGURE_DEPENDS engine/backend/sdl/*.cpp)
add_library(engine_sdl STATIC ${ENGINE_SDL_SOURCES})
target_link_libraries(engine_sdl PUBLIC engine SDL2::SDL2-static SDL2_image::SDL2_image-static)
target_include_directories(engine_sdl SYSTEM PRIVATE ${CARSERVICE_STB_DIR})

file(GLOB_RECURSE GAME_SOURCES CONFIGURE_DEPENDS game/*.cpp)
add_library(game STATIC ${GAME_SOURCES})
target_link_libraries(game PUBLIC engine)

file(GLOB APP_SOURCES CONFIGURE_DEPENDS app/*.cpp)
list(FILTER APP_SOURCES EXCLUDE REGEX "app/(main|frame_loop|page|sound_check_runner)\\.cpp$")
add_library(app STATIC ${APP_SOURCES} app/web/frame_loop_browser.cpp app/web/page_browser.cpp
            app/web/sound_check_none.cpp)
target_link_libraries(app PUBLIC game engine_sdl)
set_source_files_properties(app/install_layout.cpp PROPERTIES COMPILE_DEFINITIONS
  "CARSERVICE_VERSION=\"${PROJECT_VERSION}\";CARSERVICE_DATA_FROM_BIN=\"../share/carservice\";CARSERVICE_APP_ID=\"com.plombwixo.carservice\"")

add_executable(carservice app/main.cpp)
target_link_libraries(carservice PRIVATE app)
# The page (web/index.html) loads carservice.js, which loads the module and the content
# packed into carservice.data at /content.
target_link_options(carservice PRIVATE
  -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sFETCH=1 -lidbfs.js
  -sEXPORTED_RUNTIME_METHODS=FS
  "@${CMAKE_SOURCE_DIR}/web/link.rsp"
  "--pre-js=${CMAKE_SOURCE_DIR}/web/storage.js"
  "--preload-file=${CMAKE_SOURCE_DIR}/content@/content")
set_property(TARGET carservice APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/storage.js ${CMAKE_SOURCE_DIR}/web/link.rsp)
