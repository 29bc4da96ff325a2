#pragma once

#include <string>

#include "engine/MovieClip.h"

namespace game {

// Drives the head-up display parts of the match art: health, recoil and strength
// bars, names, round circles and title, hit counters and the big messages. It only
// sets sizes, frames and texts of the art.
class HUD {
public:
    static constexpr double HEALTH_WIDTH = 301.55;
    static constexpr double FUERZA_WIDTH = 279.8;
    // Device pixels the displays start beyond the screen's edges.
    static constexpr double TOP_START = 400;
    static constexpr double BOTTOM_START = 200;

    // Takes the art, slides the displays in and shows the participants' names.
    void setAsset(const eng::MovieClipPtr& asset, const std::string& nameLeft, const std::string& nameRight);
    void updateHealth(double left, double right);
    void update(double fuerzaLeft, double fuerzaRight);
    void updateRecoil(bool leftSide);
    void resetHud(int cantLeft, int cantRight);
    void updateCircles(int cantLeft, int cantRight, bool perfect);
    // "dedoIzq" is the left side; any other name the right one.
    void showFirstHit(const std::string& thumbName);
    void updateHitCount(const std::string& thumbName, int count);
    void showMessage(const std::string& label);
    void fakeOnlineUpdate(const std::string& state);

    // Width in the parent's units, as the art's bars are measured; widths are set by
    // scaling horizontally, keeping any mirroring. An empty frame measures 0.
    static double widthOf(const eng::DisplayObject& o);
    static void setWidth(eng::DisplayObject& o, double w);

    eng::MovieClipPtr _asset;
    double time = 0;
    double delta = 0;

private:
    void updateSide(const std::string& side, double health, double start);
};

}  // namespace game
