#include "game/services/ServiceOverlay.h"

#include <algorithm>

#include "engine/Shape.h"
#include "engine/Stage.h"
#include "game/shell/Game.h"

namespace game {

std::vector<std::shared_ptr<ServiceOverlay>>& ServiceOverlay::stack() {
    static std::vector<std::shared_ptr<ServiceOverlay>> s;
    return s;
}

bool ServiceOverlay::open() {
    auto* stage = eng::Stage::current();
    if (!stage || open_ || closed_) return false;
    auto self = std::static_pointer_cast<ServiceOverlay>(shared_from_this());
    stage->addChild(self);
    stack().push_back(self);
    open_ = true;
    Game::fitToScreen(*this);
    resized_ = stage->resized.connect([this](int, int) { Game::fitToScreen(*this); });
    return true;
}

void ServiceOverlay::close() {
    if (closed_) return;
    closed_ = true;
    // Kept alive to the end of this call: a listener of the overlay may be closing it.
    auto self = std::static_pointer_cast<ServiceOverlay>(shared_from_this());
    open_ = false;
    resized_.reset();
    removeFromParent();
    std::erase(stack(), self);
    onClosed();
}

bool ServiceOverlay::backKey() {
    if (stack().empty()) return false;
    auto top = stack().back();
    top->onBack();
    return true;
}

void ServiceOverlay::closeAllForTests() {
    while (!stack().empty()) stack().back()->close();
}

void ServiceOverlay::addBlocker(double alpha) {
    // Wide enough for any screen shape around the canvas centre.
    auto blocker = eng::Shape::rectangle(-2000, -2000, 4000, 4000, eng::RGBA{0, 0, 0, alpha});
    blocker->setName("blocker");
    addChild(blocker);
}

}  // namespace game
