#include <gtest/gtest.h>

#include "engine/Renderer.h"
#include "engine/Shape.h"
#include "engine/Stage.h"
#include "game/services/Social.h"

namespace {

// The share screenshot of a container holding the whole opaque canvas, 864 x 486
// around its origin: 1368 x 769 pixels, the canvas drawn at 1.5 with a margin of 36
// pixels left and right and about 20 above and below.
TEST(ScreenshotTest, TheCanvasIsDrawnAtOneAndAHalfWithItsMargins) {
    eng::WindowOptions o;
    o.headless = true;
    o.width = 320;
    o.height = 240;
    auto renderer = eng::createGLRenderer(o);
    ASSERT_NE(renderer, nullptr);
    auto stage = std::make_shared<eng::Stage>();
    auto canvas = std::make_shared<eng::Container>();
    canvas->addChild(eng::Shape::rectangle(-432, -243, 864, 486, eng::RGBA{0.9, 0.2, 0.1, 1}));
    stage->addChild(canvas);

    auto& social = game::Social::getInstance();
    social.setRenderer(renderer.get());
    eng::Image shot = social.takeScreenshot(*canvas);
    social.setRenderer(nullptr);

    ASSERT_EQ(shot.width, 1368);
    ASSERT_EQ(shot.height, 769);
    auto alpha = [&](int x, int y) { return shot.rgba[(static_cast<size_t>(y) * 1368 + static_cast<size_t>(x)) * 4 + 3]; };
    struct Probe {
        int x, y;
        bool covered;
    };
    // The canvas spans x 36..1332 and y 20.25..749.25.
    const Probe probes[] = {{35, 384, false}, {37, 384, true},  {1330, 384, true}, {1333, 384, false},
                            {684, 19, false}, {684, 22, true},  {684, 747, true},  {684, 750, false},
                            {10, 10, false},  {1360, 760, false}, {684, 384, true}};
    for (auto& p : probes)
        EXPECT_EQ(alpha(p.x, p.y) > 128, p.covered) << "at " << p.x << "," << p.y << " alpha " << int(alpha(p.x, p.y));
}

}  // namespace
