#pragma once

#include <memory>
#include <vector>

#include "engine/Container.h"
#include "engine/Events.h"

namespace game {

// A full-screen layer of an outside service (an ad, a share notice, a games-service
// view). It goes on the stage above the root, so it covers whatever screen runs, is
// laid out on the design canvas like the root, and takes every touch. The topmost one
// takes the back key.
class ServiceOverlay : public eng::Container {
public:
    // Puts the overlay on the current stage; false when there is none.
    bool open();
    // Takes it off; onClosed() runs once, on the first call.
    void close();
    bool isOpen() const { return open_; }

    // The back key while overlays are open: the topmost one handles it. False when
    // none is open, so that the screen gets the key.
    static bool backKey();
    // The topmost open overlay of a class, or null.
    template <class T>
    static T* topmostOf() {
        auto& s = stack();
        for (auto it = s.rbegin(); it != s.rend(); ++it)
            if (auto* t = dynamic_cast<T*>(it->get())) return t;
        return nullptr;
    }
    static void closeAllForTests();

    const char* typeName() const override { return "ServiceOverlay"; }

protected:
    // The dimming layer under the overlay's art, which also catches every touch.
    void addBlocker(double alpha);
    virtual void onBack() { close(); }
    virtual void onClosed() {}

private:
    static std::vector<std::shared_ptr<ServiceOverlay>>& stack();
    bool open_ = false, closed_ = false;
    eng::Subscription resized_;
};

}  // namespace game
