/*
 * Runs the shared part of a mini-game screen. The constructor loads the art and dresses the hand,
 * `init` connects touch halves, space key and buttons to the subclass, and `update` moves hand and
 * backdrop before calling the subclass's `step`. Input and button taps are released separately, so
 * a game can stop taking presses while its buttons still work.
 */
#include "game/minigames/MiniGame.h"

#include <cmath>
#include <cstdio>

#include "engine/ArtLibrary.h"
#include "game/levels/InputManager.h"
#include "game/skins/SkinManager.h"

namespace game {

MiniGame::MiniGame(const char* artClass, nlohmann::json params) : Screen(std::move(params)) {
    _asset = eng::ArtLibrary::instance().createClip(artClass);
    if (!_asset) {
        std::fprintf(stderr, "wrendle: the art has no %s\n", artClass);
        // An empty clip stands in, so the part lookups here find nothing and are skipped instead
        // of meeting a null.
        _asset = std::make_shared<eng::MovieClip>();
    }
    _input = std::make_shared<InputManager>();
    skin = SkinManager::getInstance().getRandomSkin(0);
    // Keeps `skin` non-null, since `fingerBack` reads it every frame unchecked.
    if (!skin) skin = std::make_shared<Skin>();
    if (auto h = hand()) dressRigSide(*h, "Izq", *skin);
    if (auto caras = _asset->get<eng::MovieClip>("mano.dedoIzq.caras")) caras->gotoAndPlay("MiraAbajo");
    passTouches({"mano"});
}

eng::ContainerPtr MiniGame::hand() const { return _asset->get<eng::Container>("mano"); }
eng::MovieClipPtr MiniGame::thumb() const { return _asset->get<eng::MovieClip>("mano.dedoIzq"); }

void MiniGame::passTouches(eng::DisplayObject& part) {
    part.setTouchEnabled(false);
    if (auto* c = dynamic_cast<eng::Container*>(&part)) c->setChildrenTouchEnabled(false);
}

void MiniGame::passTouches(const std::vector<std::string>& parts) {
    for (auto& name : parts)
        if (auto part = _asset->getDescendant(name)) passTouches(*part);
}

// Needs the screen to be owned by a shared_ptr already, because of `shared_from_this`. The
// handlers hold it weakly and do nothing once it is gone.
void MiniGame::init() {
    addChild(_asset);
    _input->init(getStage(), _asset);
    _input->bindKey(InputManager::KEY_SPACE, true);
    std::weak_ptr<MiniGame> weak = std::static_pointer_cast<MiniGame>(shared_from_this());
    auto press = [weak] {
        if (auto self = weak.lock()) self->hitBegin();
    };
    auto release = [weak] {
        if (auto self = weak.lock()) self->hitEnd();
    };
    _input->setCallBacksLeft(press, release);
    _input->setCallBacksRight(press, release);
    auto onTap = [this, weak](const char* name, auto action) {
        auto bt = _asset->getDescendant(name);
        if (!bt) return;
        buttonTaps_.push_back(bt->on(eng::EventType::Tap, [weak, action](eng::Event&) {
            if (auto self = weak.lock()) action(*self);
        }));
    };
    onTap("btHome", [](MiniGame& self) { self.goToScreen("Menu"); });
    // The virtual class name makes this reopen the concrete game.
    onTap("btRestart", [](MiniGame& self) { self.goToScreen(self.className()); });
    onTap("btScores", [](MiniGame& self) { self.showLeaderboard(); });
}

void MiniGame::update() {
    ++frameCount;
    const double t = frameCount;
    // Fades by a fifth per frame: 90 becomes 72, a rotation of 360 degrees, then 57.6, or 288, and
    // drops below 1 after 21 frames.
    swing *= 0.8;
    auto h = hand();
    if (h) h->setRotation(5 * swing);
    // The starting value dies away by a tenth per frame. The sine then keeps it within 0.025 of
    // zero, so the backdrop scale stays between 0.95 and 1.05.
    breath = 0.9 * breath + std::sin(t / 25) / 400;
    if (auto bg = _asset->getDescendant("fondo")) bg->setScale(1 + 2 * breath);
    step();
    fingerBack();
}

void MiniGame::fingerBack() {
    if (auto finger = _asset->get<eng::MovieClip>("mano.dedoIzq.dedo")) finger->gotoAndStop(skin->handFrame);
}

void MiniGame::releaseInput() {
    _input->removeCallBacks();
    _input->destroy();
}

// A subclass may have called `releaseInput` earlier, in which case the input gets both calls a
// second time here.
void MiniGame::destroy() {
    releaseInput();
    buttonTaps_.clear();
}

}  // namespace game
