/*
 * Adds two read-only dumps to the harness: the gallery's scrolling and selection state, and the
 * figures of the performance overlays on the stage. Both look up the live objects at each call, so
 * they can be registered before a screen exists. The first fails on another screen, while the
 * second just gives an empty array.
 */
#include "app/HarnessCommands.h"

#include "engine/PerformanceOverlay.h"
#include "game/screens/Gallery.h"
#include "game/shell/Game.h"

namespace app {

using nlohmann::json;
using namespace game;

void addGalleryCommands(eng::Harness& h) {
    h.addDump("gallery", [&h](const std::string&) -> json {
        auto* gallery = dynamic_cast<Gallery*>(Game::instance ? Game::instance->currentScreen() : nullptr);
        // fail() must not return, since the lines below use the pointer.
        if (!gallery) h.fail("dump gallery: the current screen is not the gallery");
        return {{"x", gallery->strip->getX()},
                {"speed", gallery->speed},
                {"drag", gallery->drag},
                {"click", gallery->click},
                {"xTo", gallery->xTo == Gallery::NO_TARGET ? json(nullptr) : json(gallery->xTo)},
                {"centred", gallery->currentSkin ? json(gallery->currentSkin->id) : json(nullptr)},
                {"locked", gallery->currentSkin && gallery->currentSkin->locked},
                {"group", gallery->skinGroup},
                {"count", gallery->thumbs.size()}};
    });
    h.addDump("gauge", [](const std::string&) -> json {
        json out = json::array();
        auto* stage = eng::Stage::current();
        if (!stage) return out;
        for (auto& child : stage->children()) {
            auto* o = dynamic_cast<eng::PerformanceOverlay*>(child.get());
            if (!o) continue;
            const auto& f = o->figures();
            // "top" tells whether the overlay is drawn over its siblings: with 5 children it must
            // be at index 4, as 4 + 1 == 5.
            out.push_back({{"fps", f.fps},
                           {"frameMs", f.frameMs},
                           {"memoryMB", f.memoryMB},
                           {"peakMB", f.peakMB},
                           {"x", o->getX()},
                           {"y", o->getY()},
                           {"scale", o->getScaleX()},
                           {"width", o->options().width},
                           {"top", stage->getChildIndex(o) + 1 == static_cast<int>(stage->numChildren())}});
        }
        return out;
    });
}

}  // namespace app
