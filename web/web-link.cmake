# The browser build's page: wrendle.js and wrendle.wasm, the packaged assets in
# wrendle.data, and our own index.html, all in site/ of the build folder. The threaded
# build is wrendle-threads.js (and .wasm, .data, .worker.js) in the same folder.
set(WRENDLE_SITE ${CMAKE_BINARY_DIR}/site CACHE PATH "Folder of the browser build's page")
set_target_properties(wrendle PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${WRENDLE_SITE} SUFFIX .js)
if(WRENDLE_WEB_THREADS)
  set_target_properties(wrendle PROPERTIES OUTPUT_NAME wrendle-threads)
  # The game's threads (two for rasters, one for sounds, one for the analytics log)
  # are made with the page, so that starting one never waits for a worker to load.
  # Growing shared memory makes the page's JavaScript check its views of it at each use:
  # it does little with them. Shared memory takes the address space of its largest size
  # from the start: 1 GB, which the page checks it can have (index.html).
  target_link_options(wrendle PRIVATE -pthread -sPTHREAD_POOL_SIZE=4 -sMAXIMUM_MEMORY=1073741824
    -Wno-pthreads-mem-growth)
endif()
file(GLOB_RECURSE WRENDLE_WEB_ASSETS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
# Relinked when a library is rebuilt: they are linked by flags, not as files.
file(GLOB WRENDLE_WEB_ARCHIVES ${WRENDLE_WEB_DEPS}/lib/*.a)
set_property(TARGET wrendle APPEND PROPERTY LINK_DEPENDS ${WRENDLE_WEB_ASSETS} ${WRENDLE_WEB_ARCHIVES} ${CMAKE_SOURCE_DIR}/web/wrendle-pre.js
  ${CMAKE_SOURCE_DIR}/web/audio-link.rsp)
target_link_options(wrendle PRIVATE
  -O2
  -fwasm-exceptions
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=67108864
  -sMAX_WEBGL_VERSION=2
  -sFORCE_FILESYSTEM=1
  -lidbfs.js
  -lwebsocket.js
  # SDL2's audio resumes the page's audio context through JavaScript functions that the
  # port adds itself and a self-built SDL2 does not; named in a response file, since
  # their names start with a $ that no shell or make may expand.
  @${CMAKE_SOURCE_DIR}/web/audio-link.rsp
  "SHELL:-sEXPORTED_FUNCTIONS=_main,_wrendle_harness,_wrendle_synced,_wrendle_back,_wrendle_drop_file,_wrendle_draw_timed,_wrendle_open_audio"
  "SHELL:-sEXPORTED_RUNTIME_METHODS=ccall,cwrap,FS,UTF8ToString"
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/wrendle-pre.js"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets")
# One page for both builds: the single-threaded tree puts it in place.
if(NOT WRENDLE_WEB_THREADS)
  add_custom_command(TARGET wrendle POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/web/index.html ${WRENDLE_SITE}/index.html)
endif()
