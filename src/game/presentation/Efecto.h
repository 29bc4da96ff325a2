#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "engine/Container.h"
#include "engine/DisplayObject.h"
#include "engine/Geometry.h"

namespace game {

// Visual feedback shared by every screen. Shakes and pushes are frame-driven: each
// update() moves them one step. Fades, the white flash and the scale pops are tweens
// on the game clock and finish by themselves.
class Efecto {
public:
    struct Shake {
        eng::DisplayObjectPtr t;
        int d = 0;  // frames left
        double aX = 0, aY = 0;  // current amplitude
        double sX = 0, sY = 0;  // amplitude lost per frame
        double stX = 0, stY = 0;  // where the target stood when the shake began
        bool lockToZero = false;  // jitter around (0, 0) at full amplitude
    };
    struct Push {
        eng::DisplayObjectPtr t;
        double e = 0.9;  // decay per frame
        double oX = 0, oY = 0;  // current offset from hudOrigin
        double stX = 0, stY = 0;
    };

    static constexpr std::uint32_t WHITE = 16777215;

    // Advances every shake and push by one frame; called once per display frame.
    static void update();

    static void fadeOut(const eng::ContainerPtr& target, double duration = 1);
    // An overlay of colour `col` (0xRRGGBB) fading out (opaque to clear) or in; it is
    // removed when the fade ends, and then `callback` runs.
    static void fade(const eng::ContainerPtr& target, bool out = false, std::uint32_t col = WHITE,
                     double duration = 1, std::function<void()> callback = {});

    static void startShake(const eng::DisplayObjectPtr& target, int frames, double amplitudeX,
                           double amplitudeY, bool lockToZero = false);
    static void startPush(const eng::DisplayObjectPtr& target, double offsetX, double offsetY,
                          double decay = 0.9);

    // Flashes the target white and back.
    static void efectoTint(const eng::DisplayObjectPtr& target, double duration = 0.1);

    // Stretch pops that wobble back to a rest scale.
    static void jump(const eng::DisplayObjectPtr& target, double restScale = 1, double duration = 0.6);
    // Settles at restScale(target).
    static void jumpRememberScale(const eng::DisplayObjectPtr& target, double duration = 0.6);

    // The scales a target rests at: the ones it had when a pop, show or hide first met
    // it, kept on the target, so that a pop caught mid-effect never becomes the rest.
    static eng::Point restScale(const eng::DisplayObjectPtr& target);

    // Remembers the target's rest scale first, for a later show.
    static void hide(const eng::DisplayObjectPtr& target);
    // scaleY 0 means the same as scaleX.
    static void show(const eng::DisplayObjectPtr& target, double scaleX = 1, double scaleY = 0);

    static const std::vector<Shake>& shakes();
    static const std::vector<Push>& pushes();
    static std::optional<eng::Point> hudOrigin();

    // The lists and hudOrigin live for the whole program; tests start from scratch.
    static void resetForTests();

private:
    static void popTo(const eng::DisplayObjectPtr& target, double restX, double restY, double duration);
    static void scaleTween(const eng::DisplayObjectPtr& target, double toX, double toY, double duration,
                           std::function<void()> onComplete);
};

}  // namespace game
