#include "Persistence.h"

#include <emscripten.h>
#if defined(__EMSCRIPTEN_PTHREADS__)
#include <emscripten/threading.h>
#endif

namespace eng {

namespace {
// One mirroring at a time; saves made meanwhile are mirrored by one more after it.
bool syncing = false, again = false;

void startSync() {
    syncing = true;
    again = false;
    EM_ASM({
        FS.syncfs(false, function(err) {
            if (err) console.error('wrendle: could not keep the data folder: ' + err);
            if (typeof wrendle !== "undefined") wrendle.saves++;
            Module._wrendle_synced();
        });
    });
}
}  // namespace

void Persistence::saved() {
#if defined(__EMSCRIPTEN_PTHREADS__)
    // The page's file system, and its mirroring, live on the page's own thread.
    if (!emscripten_is_main_runtime_thread()) {
        emscripten_async_run_in_main_runtime_thread(EM_FUNC_SIG_V, static_cast<void (*)()>(&Persistence::saved));
        return;
    }
#endif
    if (syncing) again = true;
    else startSync();
}

}  // namespace eng

extern "C" EMSCRIPTEN_KEEPALIVE void wrendle_synced() {
    eng::syncing = false;
    if (eng::again) eng::startSync();
}
