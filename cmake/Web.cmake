# The browser build (emcmake cmake -DMORROWFEN_WEB_DEPS=...): the game alone, compiled by emscripten
# against the WebAssembly libraries that scripts/web-deps builds from Debian's sources. The desktop
# packages are not looked for; the header-only libraries come from the host as they are. The page,
# the script, the wasm and the packed assets land in the build folder.
set(MORROWFEN_WEB_DEPS "" CACHE PATH "Prefix of the wasm libraries (scripts/web-deps)")
set(MORROWFEN_WEB_AUDIO "" CACHE PATH "The synthesised sounds of a desktop build (its assets/audio)")
if(NOT EXISTS "${MORROWFEN_WEB_DEPS}/lib/libSDL2.a")
  message(FATAL_ERROR "MORROWFEN_WEB_DEPS (${MORROWFEN_WEB_DEPS}) holds no wasm SDL2: run scripts/web-deps")
endif()
if(NOT EXISTS "${MORROWFEN_WEB_AUDIO}/Musics")
  message(FATAL_ERROR "MORROWFEN_WEB_AUDIO (${MORROWFEN_WEB_AUDIO}) holds no synthesised sounds")
endif()

# The build steps write the generated assets (the font) into the build folder, as on the desktop;
# the page reads all content at fixed places of its own file system, /assets and /gen, packed into
# one data file (below). The profile lives in /save, kept in the browser's IndexedDB. Fixed places
# also keep the compile lines free of the checkout's folder, so a compiler cache serves every clone.
set(MORROWFEN_ASSETS_DIR "${CMAKE_SOURCE_DIR}/assets")
set(MORROWFEN_GEN_ASSETS_DIR "${CMAKE_BINARY_DIR}/assets")
set(MORROWFEN_WEB_ASSETS_AT "/assets")
set(MORROWFEN_WEB_GEN_ASSETS_AT "/gen")
file(MAKE_DIRECTORY ${MORROWFEN_GEN_ASSETS_DIR})

# One imported target for each library, under the names the desktop build's CMake files link.
function(web_library target)
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set(libs)
  foreach(l ${ARGN})
    list(APPEND libs "${MORROWFEN_WEB_DEPS}/lib/lib${l}.a")
  endforeach()
  set_target_properties(${target} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${MORROWFEN_WEB_DEPS}/include;${MORROWFEN_WEB_DEPS}/include/SDL2"
    INTERFACE_LINK_LIBRARIES "${libs}")
endfunction()
web_library(PkgConfig::SDL2 SDL2)
web_library(PkgConfig::SDL2_IMAGE SDL2_image)
web_library(PkgConfig::SDL2_TTF SDL2_ttf freetype)
web_library(PkgConfig::SDL2_MIXER SDL2_mixer)
web_library(PkgConfig::SQLITE3 sqlite3)
web_library(box2d::box2d box2d)
add_library(PkgConfig::CURL INTERFACE IMPORTED GLOBAL)  # the browser's fetch stands in for libcurl
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)  # one thread: the page's

# Header-only libraries, from the host's /usr/include, one folder each (never /usr/include itself,
# whose C library headers are not emscripten's).
set(web_headers "${CMAKE_BINARY_DIR}/host-headers")
foreach(h glm nlohmann CLI)
  if(NOT EXISTS /usr/include/${h})
    message(FATAL_ERROR "/usr/include/${h} missing: run scripts/bootstrap")
  endif()
  file(MAKE_DIRECTORY ${web_headers})
  file(CREATE_LINK /usr/include/${h} ${web_headers}/${h} SYMBOLIC)
endforeach()
foreach(t glm::glm nlohmann_json::nlohmann_json CLI11::CLI11)
  add_library(${t} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${t} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${web_headers})
endforeach()

# The display font is copied from the host as on the desktop.
foreach(font LeagueSpartan-Bold.otf LeagueSpartan-ExtraBold.otf)
  find_file(render_font_${font} ${font}
    PATHS /usr/share/fonts/opentype/league-spartan /usr/share/fonts/truetype/league-spartan
    NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
endforeach()

# Standard headers emscripten's C++ library lacks under their C++20 names.
include_directories(BEFORE SYSTEM ${CMAKE_SOURCE_DIR}/cmake/web-include)

# C++ exceptions are part of the game's error handling (the store, the asset checks).
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# The routines hand control from one coroutine to the next as a tail call (symmetric transfer).
add_compile_options(-mtail-call)
add_link_options(-mtail-call)

add_subdirectory(engine)
set_property(TARGET engine_core PROPERTY COMPILE_DEFINITIONS
  MORROWFEN_ASSETS_DIR="${MORROWFEN_WEB_ASSETS_AT}" MORROWFEN_GEN_ASSETS_DIR="${MORROWFEN_WEB_GEN_ASSETS_AT}")
set_property(TARGET engine_core PROPERTY INTERFACE_COMPILE_DEFINITIONS
  MORROWFEN_ASSETS_DIR="${MORROWFEN_WEB_ASSETS_AT}" MORROWFEN_GEN_ASSETS_DIR="${MORROWFEN_WEB_GEN_ASSETS_AT}")
add_subdirectory(game)
add_subdirectory(apps/morrowfen)
