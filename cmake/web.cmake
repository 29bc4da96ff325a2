# The browser build's libraries: static WebAssembly ones built from Debian's source
# packages by web/build-libraries.sh into WRENDLE_WEB_DEPS, and the header-only ones of
# the host's packages. Defines the same targets the desktop build gets from pkg-config.
set(WRENDLE_WEB_DEPS ${CMAKE_SOURCE_DIR}/build-web/deps CACHE PATH "Prefix of the browser build's libraries")
set(ENV{PKG_CONFIG_LIBDIR} ${WRENDLE_WEB_DEPS}/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")

# A static library links its dependencies' dependencies too: the pkg-config --static
# flags, on a target of their own.
function(wrendle_web_library target module)
  pkg_check_modules(${target} REQUIRED ${module})
  add_library(Web::${target} INTERFACE IMPORTED GLOBAL)
  target_include_directories(Web::${target} INTERFACE ${${target}_STATIC_INCLUDE_DIRS})
  target_compile_options(Web::${target} INTERFACE ${${target}_STATIC_CFLAGS_OTHER})
  target_link_options(Web::${target} INTERFACE ${${target}_STATIC_LDFLAGS})
endfunction()

wrendle_web_library(SDL2 sdl2)
wrendle_web_library(CAIRO cairo)
wrendle_web_library(HARFBUZZ harfbuzz)
wrendle_web_library(FREETYPE freetype2)
wrendle_web_library(SQLITE sqlite3)
wrendle_web_library(PUGIXML pugixml)
wrendle_web_library(VORBISFILE vorbisfile)
# SDL2_mixer writes no .pc for a static build, and emcc reads -lSDL2_mixer as its own
# port: the archive goes by its path.
add_library(Web::SDL2_MIXER INTERFACE IMPORTED GLOBAL)
target_include_directories(Web::SDL2_MIXER INTERFACE ${WRENDLE_WEB_DEPS}/include/SDL2)
target_link_libraries(Web::SDL2_MIXER INTERFACE ${WRENDLE_WEB_DEPS}/lib/libSDL2_mixer.a Web::VORBISFILE Web::SDL2)

# Header-only libraries come from the host's packages; only their own folders are seen,
# not the host's C library headers beside them.
set(WRENDLE_HOST_HEADERS ${CMAKE_BINARY_DIR}/host-headers)
foreach(entry nlohmann boost msgpack.hpp msgpack)
  if(NOT EXISTS ${WRENDLE_HOST_HEADERS}/${entry})
    file(MAKE_DIRECTORY ${WRENDLE_HOST_HEADERS})
    file(CREATE_LINK /usr/include/${entry} ${WRENDLE_HOST_HEADERS}/${entry} SYMBOLIC)
  endif()
endforeach()
add_library(Web::HEADERS INTERFACE IMPORTED GLOBAL)
target_include_directories(Web::HEADERS SYSTEM INTERFACE ${WRENDLE_HOST_HEADERS})
# The browser's threads make rasters, decode sounds and write the analytics log, none of
# which the header-only libraries take part in: they take no locks.
target_compile_definitions(Web::HEADERS INTERFACE BOOST_ASIO_DISABLE_THREADS MSGPACK_NO_BOOST)
