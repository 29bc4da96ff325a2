#include <gtest/gtest.h>

#include "engine/Renderer.h"

namespace {

TEST(WindowSizeTest, TheWindowIsTheLargest16By9Within90PercentOfTheDisplay) {
    struct Case {
        int dw, dh, w, h;
    };
    const Case cases[] = {
        {1920, 1080, 1728, 972},  // 16:9: 90 % of both sides
        {1280, 1024, 1152, 648},  // 5:4: the width decides
        {2560, 1080, 1728, 972},  // wide: the height decides
        {1366, 768, 1228, 691},   // rounded down, never past 90 %
        {1080, 1920, 972, 546},   // a display standing on its side
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.dw) + "x" + std::to_string(c.dh));
        eng::WindowSize s = eng::fitToDisplay(c.dw, c.dh);
        EXPECT_EQ(s.width, c.w);
        EXPECT_EQ(s.height, c.h);
        EXPECT_LE(s.width * 10, c.dw * 9);
        EXPECT_LE(s.height * 10, c.dh * 9);
    }
}

}  // namespace
