#pragma once

#include <limits>
#include <vector>

#include "engine/Events.h"
#include "engine/MovieClip.h"
#include "game/shell/Screen.h"
#include "game/skins/Skin.h"

namespace game {

// Every character on a strip of thumbnails that follows the finger, flings, coasts and
// snaps onto the one at the centre; locked characters show as black silhouettes with
// their price and can be bought with rings.
class Gallery : public Screen {
public:
    // Marks `xTo` as unset.
    static constexpr double NO_TARGET = std::numeric_limits<double>::max();
    static constexpr double STRIP_Y = -96;  // of each thumbnail inside the strip

    explicit Gallery(const nlohmann::json& params = nullptr);
    std::string className() const override { return "Gallery"; }
    void init() override;
    void update() override;
    void destroy() override;

    // The group button: the next group whose visible set is not empty.
    void nextGroup();
    // The unlock button: buys the centred character.
    void unlock();

    // A press, a finger move and a release, in the screen's own units.
    void press(int touchId, double x);
    void moveTo(int touchId, double x);
    void release(int touchId);
    // A release on thumbnail `index` at x, before the release itself.
    void releaseOn(size_t index, double x);

    struct Thumb {
        SkinPtr skin;
        eng::MovieClipPtr clip;
    };

    double sepX = 170;
    double speed = 0;
    bool drag = false;
    double lastX = 0;
    double xTo = NO_TARGET;
    double lastTouchX = 0;
    bool click = false;
    SkinPtr currentSkin;
    int skinGroup = -2;

    eng::MovieClipPtr _asset;
    eng::ContainerPtr strip;
    std::vector<Thumb> thumbs;
    eng::DisplayObjectPtr comingSoon;
    eng::DisplayObjectPtr glow;
    bool unlockShown = false;  // what the unlock button was last asked to be

private:
    void rebuildStrip();
    void dress(const Thumb& t);
    void showGlow();
    void updateButtons();
    // A thumbnail grows as it nears the centre: its scale where it stands on the strip.
    double thumbScale(const eng::DisplayObject& clip) const;
    double localX(eng::Point stagePoint) const;

    int dragId_ = -1;
    double dragStripX_ = 0, dragFingerX_ = 0, dragMinX_ = 0;
    eng::Subscription beginSub_, moveSub_, endSub_, groupTap_, unlockTap_, homeTap_;
    std::vector<eng::Subscription> thumbSubs_;
};

}  // namespace game
