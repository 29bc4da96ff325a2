#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/Shapes.h"
#include "engine/Raster.h"
#include "engine/RasterWorker.h"

namespace {

using eng::Raster;

// Here rather than with the logic tests: the font libraries leak a little of what they
// set up, as the GL driver does, and only these tests run without leak detection.

// Text and shapes drawn on the pool's threads at once come out as drawn here.
TEST(RasterThreadsTest, RastersMadeOnThreadsMatchThoseMadeHere) {
    eng::TextStyle style;
    style.outline = eng::RGBA{0, 0, 0, 1};
    style.outlineWidth = 3;
    const std::vector<std::string> texts = {"HALL OF THUMBS", "1250", "¡Campeón!", "Wrendle"};
    auto shape = testsupport::disc(30, {1, 0.5, 0, 1});
    auto pool = eng::makeRasterPool(3);
    std::vector<std::uint64_t> tickets;
    for (int round = 0; round < 4; ++round)
        for (auto& t : texts) {
            tickets.push_back(pool->submit([style, t] { return eng::rasterText(style, t, 1.5, false); }));
            tickets.push_back(pool->submit([shape] { return eng::rasterShape(*shape, 2); }));
        }
    std::vector<Raster> made;
    for (auto ticket : tickets) made.push_back(pool->wait(ticket));
    for (size_t i = 0; i < made.size(); ++i) {
        Raster here = i % 2 ? eng::rasterShape(*shape, 2) : eng::rasterText(style, texts[(i / 2) % texts.size()], 1.5, false);
        ASSERT_EQ(made[i].mask.width, here.mask.width) << i;
        EXPECT_EQ(made[i].pixels, here.pixels) << i;
    }
}

}  // namespace
