#include "Persistence.h"

#include <emscripten.h>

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
    if (syncing) again = true;
    else startSync();
}

}  // namespace eng

extern "C" EMSCRIPTEN_KEEPALIVE void wrendle_synced() {
    eng::syncing = false;
    if (eng::again) eng::startSync();
}
