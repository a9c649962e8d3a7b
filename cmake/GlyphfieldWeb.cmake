# Libraries and settings of the browser build (emscripten). scripts/web passes:
#   GLYPHFIELD_WEB_DEPS    the folders scripts/web-deps printed (zlib, libpng, FreeType, SDL2, SQLite),
#                          each with include/ and lib/
#   GLYPHFIELD_WEB_ASSETS  the assets folder of a native build (the tools that make pictures and
#                          sounds run on the build machine, not in the browser)
# The targets carry the names the native build finds, so src/ links them the same way.
#   GLYPHFIELD_WEB_OUTPUT  where the page goes (build/web)
if(NOT GLYPHFIELD_WEB_DEPS OR NOT GLYPHFIELD_WEB_ASSETS OR NOT GLYPHFIELD_WEB_OUTPUT)
  message(FATAL_ERROR "The browser build is made by scripts/web (GLYPHFIELD_WEB_DEPS, GLYPHFIELD_WEB_ASSETS, GLYPHFIELD_WEB_OUTPUT)")
endif()

# Every object of a threaded wasm program is built with -pthread (shared memory).
add_compile_options(-pthread)
# The coroutine types come from std::experimental in this release (web/include/coroutine).
add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Wno-deprecated-experimental-coroutine>)
# Standard headers the emscripten release's C++ library lacks (web/include).
include_directories(SYSTEM "${PROJECT_SOURCE_DIR}/web/include")
add_link_options(-pthread)

function(glyphfield_web_library target prefix_pattern lib)
  set(prefix)
  foreach(dir IN LISTS GLYPHFIELD_WEB_DEPS)
    get_filename_component(name "${dir}" NAME)
    if(name MATCHES "${prefix_pattern}")
      set(prefix "${dir}")
    endif()
  endforeach()
  if(NOT prefix OR NOT EXISTS "${prefix}/lib/${lib}")
    message(FATAL_ERROR "${target}: ${lib} not found in GLYPHFIELD_WEB_DEPS (run scripts/web-deps)")
  endif()
  add_library(${target} STATIC IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES IMPORTED_LOCATION "${prefix}/lib/${lib}")
  target_include_directories(${target} SYSTEM INTERFACE "${prefix}/include" ${ARGN})
endfunction()

glyphfield_web_library(glyphfield_web_zlib "^zlib-" libz.a)
glyphfield_web_library(PkgConfig::PNG "^libpng-" libpng16.a)
target_link_libraries(PkgConfig::PNG INTERFACE glyphfield_web_zlib)
glyphfield_web_library(Freetype::Freetype "^freetype-" libfreetype.a)
set(GLYPHFIELD_WEB_FREETYPE_INCLUDE)
foreach(dir IN LISTS GLYPHFIELD_WEB_DEPS)
  if(EXISTS "${dir}/include/freetype2")
    target_include_directories(Freetype::Freetype SYSTEM INTERFACE "${dir}/include/freetype2")
  endif()
  if(EXISTS "${dir}/include/SDL2")
    set(GLYPHFIELD_WEB_SDL_INCLUDE "${dir}/include/SDL2")
  endif()
endforeach()
glyphfield_web_library(PkgConfig::SDL2 "^sdl2-" libSDL2.a ${GLYPHFIELD_WEB_SDL_INCLUDE})
glyphfield_web_library(SQLite::SQLite3 "^sqlite3-" libsqlite3.a)

# nlohmann-json and CLI11 are headers only: the Debian packages' folders, seen through a folder of
# their own so the host's other headers (glibc's) stay out of the wasm build.
set(header_dir "${CMAKE_BINARY_DIR}/host-headers")
file(MAKE_DIRECTORY "${header_dir}")
foreach(pair "nlohmann|/usr/include/nlohmann" "CLI|/usr/include/CLI")
  string(REPLACE "|" ";" parts "${pair}")
  list(GET parts 0 name)
  list(GET parts 1 from)
  if(NOT EXISTS "${from}")
    message(FATAL_ERROR "${from} not found: run scripts/bootstrap")
  endif()
  file(CREATE_LINK "${from}" "${header_dir}/${name}" SYMBOLIC)
endforeach()
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE "${header_dir}")
add_library(CLI11::CLI11 INTERFACE IMPORTED GLOBAL)
target_include_directories(CLI11::CLI11 SYSTEM INTERFACE "${header_dir}")

# The page loads the packaged files into its memory file system at /assets.
set(GLYPHFIELD_ASSETS_DIR "/assets")
add_custom_target(glyphfield_assets)
