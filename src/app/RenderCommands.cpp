/*
 * Reports the renderer's texture memory and checks it against its budget. Both commands read
 * through one shared helper, so they see the same figures.
 */
#include "app/HarnessCommands.h"

namespace app {

using nlohmann::json;

void addRenderCommands(eng::Harness& h) {
    auto stats = [&h] {
        auto* r = h.app().renderer();
        // Without a renderer the figures are those of a default TextureStats, so the dump still
        // has all its keys.
        return r ? r->textureStats() : eng::Renderer::TextureStats{};
    };
    h.addDump("textures", [stats](const std::string&) -> json {
        auto t = stats();
        return {{"count", t.count}, {"bytes", t.bytes}, {"idleBytes", t.idleBytes},
                {"budgetBytes", t.budgetBytes}, {"pending", t.pending}};
    });
    // Headless frames are drawn only for screenshots: this one draws its own.
    h.addCommand("expect-textures-released", [&h, stats](const std::string&) {
        if (auto* r = h.app().renderer()) r->renderFrame(h.app().stage());
        auto t = stats();
        // Idle textures may fill the budget exactly; one byte more fails.
        if (t.idleBytes > t.budgetBytes)
            h.fail("textures not drawn for half a second hold " + std::to_string(t.idleBytes) + " bytes, past the budget of " +
                   std::to_string(t.budgetBytes));
    });
}

}  // namespace app
