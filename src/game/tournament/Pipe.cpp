/*
 * Builds one pair of tubes from the art, shifts it vertically and stretches each tube to make up
 * for the shift, so the offset has to be in place before any length is worked out.
 */
#include "game/tournament/Pipe.h"

#include <algorithm>

#include "engine/ArtLibrary.h"
#include "engine/Random.h"

namespace game {

namespace {
// Tubes are drawn outward from their own position; their length is their scaled height.
void setHeight(eng::DisplayObject& tube, double h) {
    // A tube with no natural height keeps its scale, which avoids dividing by zero; a negative
    // length is drawn as zero.
    double natural = tube.localBounds().h;
    if (natural > 0) tube.setScaleY(std::max(0.0, h) / natural);
}
}  // namespace

Pipe::Pipe() : Pipe(-SPREAD + eng::Random::next() * 2 * SPREAD) {}

Pipe::Pipe(double offset) {
    _asset = eng::ArtLibrary::instance().createClip("PipesMC");
    if (!_asset) _asset = std::make_shared<eng::MovieClip>();
    addChild(_asset);
    // Must precede fitTubes, which reads getY().
    setY(offset);
    fitTubes("left");
    fitTubes("right");
    width_ = _asset->localBounds().w;
}

void Pipe::fitTubes(const char* half) {
    auto h = _asset->get<eng::Container>(half);
    if (!h) return;
    // With the half at 0, the tube at -50 and an offset of 30, the length is 205 - 50 + 30 = 185,
    // so the end lies at 30 - 50 - 185 = -205.
    if (auto top = h->getChildByName("tubeTop")) setHeight(*top, REACH_TOP + top->getY() + getY());
    if (auto bottom = h->getChildByName("tubeBottom")) setHeight(*bottom, REACH_BOTTOM - bottom->getY() - getY());
}

void Pipe::clipTo(double halfScreen) {
    if (auto right = _asset->getChildByName("right")) right->setVisible(getX() < halfScreen);
    if (auto left = _asset->getChildByName("left")) left->setVisible(getX() > -halfScreen);
}

}  // namespace game
