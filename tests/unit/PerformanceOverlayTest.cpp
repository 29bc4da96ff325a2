// The performance overlay's figures and its dragging.
#include <gtest/gtest.h>

#include <vector>

#include "engine/PerformanceOverlay.h"
#include "engine/ProcessMemory.h"
#include "engine/Stage.h"

namespace {

using eng::PerformanceOverlay;

// A fixed width and scale make the panel's extent on the stage known, which the drag test needs to
// place its presses.
PerformanceOverlay::Options big() {
    PerformanceOverlay::Options o;
    o.width = 70;
    o.scale = 2.5;
    return o;
}

TEST(PerformanceOverlayTest, FiguresComeFromTheFramesSeenAndTheProcesssMemory) {
    struct Case {
        double periodMs, frameMs, fps;
    } cases[] = {{1000.0 / 60, 2.5, 60}, {1000.0 / 30, 12, 30}, {100, 80, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fps);
        // A new overlay for each rate keeps samples of the previous case out of the figures.
        PerformanceOverlay o(big());
        double t = 5000;
        // Sixty-one samples enclose 60 periods. At 100 ms apart they span 6 seconds and must read
        // 10 frames per second, whatever the starting time.
        for (int i = 0; i <= 60; ++i, t += c.periodMs) o.sample(t, c.frameMs);
        EXPECT_NEAR(o.figures().fps, c.fps, 0.01);
        EXPECT_NEAR(o.figures().frameMs, c.frameMs, 1e-9);
        EXPECT_GT(o.figures().memoryMB, 1);
        EXPECT_GE(o.figures().peakMB, o.figures().memoryMB);
    }
    EXPECT_GT(eng::ProcessMemory::peakResidentBytes(), 0u);
}

TEST(PerformanceOverlayTest, AFingerDragsItAndLetsGo) {
    auto stage = std::make_shared<eng::Stage>();
    stage->setSize(800, 600);
    // A shape over the whole stage lies beneath the overlay, so a press beside the panel still
    // lands on something.
    auto under = eng::Shape::rectangle(0, 0, 800, 600, eng::RGBA{});
    stage->addChild(under);
    auto o = std::make_shared<PerformanceOverlay>(big());
    stage->addChild(o);
    std::vector<int> heardByTheScreen;
    auto sub = stage->touchesBegin.connect([&](int id, eng::Point) { heardByTheScreen.push_back(id); });
    // 70 units wide at 2.5: the panel covers 175 pixels from the left.
    stage->touchBegin(4, {150, 20});
    EXPECT_TRUE(o->dragging());
    EXPECT_TRUE(heardByTheScreen.empty()) << "the overlay's drag also reached the screen";
    stage->touchMove(4, {450, 320});
    // The panel moves by the finger's travel, 450 - 150 and 320 - 20, and does not jump to put its
    // corner under the finger.
    EXPECT_EQ(o->getX(), 300);
    EXPECT_EQ(o->getY(), 300);
    stage->touchEnd(4, {450, 320});
    // The same finger id moves again after its release, which must no longer drag.
    stage->touchMove(4, {10, 10});
    EXPECT_EQ(o->getX(), 300);
    // A press beside it drags nothing.
    stage->touchBegin(5, {100, 500});
    // The panel now spans 300 to 475 across, so finger 5 started outside it.
    stage->touchMove(5, {200, 550});
    EXPECT_EQ(o->getX(), 300);
    // Just finger 5 is heard: the press that began the drag was kept from the stage's listeners.
    EXPECT_EQ(heardByTheScreen, std::vector<int>{5});
    stage->removeChildren();
}

}  // namespace
