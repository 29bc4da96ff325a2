#pragma once

namespace eng {

// Whether this build may start threads of its own. A page gets threads only when it
// is cross-origin isolated; the browser build is single-threaded, so the work that
// desktop threads do (rasters, sound decoding, writing analytics) runs on the display
// thread there.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kWorkerThreads = false;
#else
constexpr bool kWorkerThreads = true;
#endif

}  // namespace eng
