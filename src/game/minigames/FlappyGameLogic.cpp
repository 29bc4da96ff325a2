/*
 * Runs a small flapping game as a container that its owner steps through update(). Nothing moves
 * until the first flap() ends the intro; after that each step adds, scrolls and scores pipes and
 * moves the bird. Ground, ceiling or a pipe leads to finish(), which sets loose. From then on
 * flaps are ignored, the pipes stand still and the bird only falls.
 */
#include "game/minigames/FlappyGameLogic.h"

#include <algorithm>
#include <string>

#include "engine/ArtLibrary.h"
#include "engine/Raster.h"
#include "game/progress/RingManager.h"
#include "game/shell/StringManager.h"

namespace game {

namespace {
// Missing art gives an empty clip, so _background and bird are never null.
eng::MovieClipPtr art(const char* cls) {
    auto c = eng::ArtLibrary::instance().createClip(cls);
    return c ? c : std::make_shared<eng::MovieClip>();
}
}  // namespace

template <class T>
std::shared_ptr<T> FlappyGameLogic::adopt(const char* name) {
    // Gives null when the background has no such part or it is of another type, so users of the
    // overlays check first.
    auto part = _background->get<T>(name);
    if (part) addChild(part);
    return part;
}

FlappyGameLogic::FlappyGameLogic() {
    _background = art("MiniFlappyMC");
    addChild(_background);
    _scoreText = adopt<eng::TextField>("score");
    _ringsCounter = adopt<eng::Container>("ringsCounter");
    _gameOver = adopt<eng::Container>("gameOver");
    _newBest = adopt<eng::Container>("newBest");
    if (_gameOver) StringManager::getInstance().setLabels(*_gameOver, {{"label", "GAME_OVER"}});
    if (_newBest) StringManager::getInstance().setLabels(*_newBest, {{"label", "NEW_BEST"}});
    // The overlays have left: what remains is the mini screen itself.
    eng::Rect size = _background->localBounds();
    ancho = size.w;
    alto = size.h;

    bird = art("BirdMC");
    bird->stop();
    // A quarter of the width left of the centre: a screen 400 wide puts the bird at -100.
    bird->setPosition(-ancho * 0.25, 0);
    addChild(bird);
    if (_scoreText) {
        _scoreText->setText("0");
        toFront(_scoreText);
    }
    for (auto& hidden : {_ringsCounter, _gameOver, _newBest})
        if (hidden) hidden->setVisible(false);
    RingManager::registerForTransition(_ringsCounter);
}

void FlappyGameLogic::toFront(const eng::DisplayObjectPtr& o) {
    // The parent check matters because the index is only meaningful among this container's own
    // children.
    if (o && o->getParent() == this) setChildIndex(o.get(), numChildren() - 1);
}

void FlappyGameLogic::flap() {
    intro = false;
    if (loose) return;
    bird->gotoAndPlay("flap");
    // The speed is set, not added to, so every flap rises alike. With the default values the steps
    // are -10, -9 and so on to -1, which lifts the bird 55 units in ten steps.
    vspeed = -jumpPower;
}

void FlappyGameLogic::addObstacle() {
    auto pipe = std::make_shared<Pipe>();
    // Starts beyond the right edge and is clipped there, so no part of it shows outside the mini
    // screen.
    pipe->setX(ancho / 2 + pipe->width());
    pipe->clipTo(ancho * 0.5);
    obstacles.push_back(pipe);
    addChild(pipe);
    // The new pipe lands on top of the drawing order, so the bird and then the score are raised
    // over it again.
    toFront(bird);
    toFront(_scoreText);
}

void FlappyGameLogic::scroll() {
    for (auto& o : obstacles) {
        o->setX(o->getX() - hspeed);
        o->clipTo(ancho * 0.5);
    }
    auto gone = [this](const PipePtr& o) {
        // With a screen 400 wide and a pipe 60 wide, the pipe goes once its x is below -230. This
        // test also removes the child, which works because remove_if asks once for each element.
        if (o->getX() >= -(o->width() / 2) - ancho * 0.5) return false;
        removeChild(o.get());
        return true;
    };
    obstacles.erase(std::remove_if(obstacles.begin(), obstacles.end(), gone), obstacles.end());
    for (auto& o : obstacles) {
        // The passed flag makes a pipe count once, though it stays left of the bird for many
        // steps.
        if (o->passed || o->getX() >= bird->getX()) continue;
        o->passed = true;
        ++score;
        if (_scoreText) _scoreText->setText(std::to_string(score));
        if (callbackScore) callbackScore(score);
    }
}

void FlappyGameLogic::update() {
    if (intro) return;
    ++timer;
    // With an interval of 60 steps and a speed of 4, pipes come 240 units apart.
    if (timer % intervalo == 0 && !loose) addObstacle();
    if (bird->getY() < GROUND) {
        // Also runs after a loss, which is what lets the bird drop to the ground.
        bird->setY(bird->getY() + vspeed);
        vspeed += gravity;
    } else if (!loose) {
        finish();
    }
    if (!loose) {
        // The speed doubles as the angle: -10 just after a flap tilts one way, and the growing
        // fall speed turns the bird the other.
        bird->setRotation(vspeed);
        scroll();
        if (!obstacles.empty() && eng::pixelOverlap(*bird, *obstacles.front())) {
            finish();
            // A hit halts the bird, so it drops from rest instead of finishing its rise.
            vspeed = 0;
        }
    } else {
        // Nose-down, falling on to the ground line.
        bird->setRotation(std::min(90.0, bird->getRotation() + 5));
        if (bird->getY() > GROUND) bird->setY(GROUND);
    }
    // The ceiling is 40 percent of the height above the centre, -160 for a height of 400. The flag
    // is tested again because a pipe may have ended the game in this same step.
    if (bird->getY() <= -alto * 0.4 && !loose) finish();
}

void FlappyGameLogic::finish() {
    bird->gotoAndStop("gameover");
    loose = true;
    // The callback runs before the signs are raised. A new-best sign shown from it is therefore
    // brought to the front again at the end.
    if (callbackFinish) callbackFinish(score);
    for (auto& sign : {_ringsCounter, _gameOver}) {
        if (!sign) continue;
        sign->setVisible(true);
        toFront(sign);
    }
    toFront(_newBest);
}

void FlappyGameLogic::showNewHighscore() {
    if (!_newBest) return;
    _newBest->setVisible(true);
    toFront(_newBest);
}

}  // namespace game
