#pragma once

#include <memory>

#include "engine/Container.h"
#include "engine/MovieClip.h"

namespace game {

// One pair of tubes of the flapping game (art PipesMC), with the gap between them
// moved up or down by a random offset. Whatever the offset, the upper tubes reach
// REACH_TOP above the mini screen's centre and the lower ones REACH_BOTTOM below it.
class Pipe : public eng::Container {
public:
    static constexpr double SPREAD = 80;  // the offset is drawn from [-SPREAD, SPREAD)
    static constexpr double REACH_TOP = 205;
    static constexpr double REACH_BOTTOM = 205 - 21;

    Pipe();
    explicit Pipe(double offset);

    // The art's width, measured once.
    double width() const { return width_; }
    // Shows each half only while the pipe's centre is on its side of the screen's edges.
    void clipTo(double halfScreen);

    bool passed = false;
    eng::MovieClipPtr _asset;

    const char* typeName() const override { return "Pipe"; }

private:
    void fitTubes(const char* half);
    double width_ = 0;
};

using PipePtr = std::shared_ptr<Pipe>;

}  // namespace game
