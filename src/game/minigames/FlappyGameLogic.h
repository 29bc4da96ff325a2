#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/Container.h"
#include "engine/MovieClip.h"
#include "engine/TextField.h"
#include "game/tournament/Pipe.h"

namespace game {

// The flapping game drawn inside the phone: a bird that falls and flaps, tube pairs
// scrolling in from the right, the score. Its origin is the centre of the mini screen,
// y downward; the screen steps it once per display frame.
class FlappyGameLogic : public eng::Container {
public:
    static constexpr double GROUND = 155;  // the bird's ground line

    FlappyGameLogic();

    void flap();
    void update();
    void finish();
    void showNewHighscore();

    double vspeed = 0;
    double gravity = 1;
    double jumpPower = 10;
    double hspeed = 4;
    int intervalo = 60;
    int timer = 0;
    bool loose = false;
    bool intro = true;
    double ancho = 0, alto = 0;  // measured from the mini screen's background
    int score = 0;
    std::function<void(int)> callbackScore, callbackFinish;

    eng::MovieClipPtr bird;
    std::vector<PipePtr> obstacles;  // oldest first
    eng::MovieClipPtr _background;   // MiniFlappyMC
    eng::TextFieldPtr _scoreText;
    eng::ContainerPtr _ringsCounter, _gameOver, _newBest;

    const char* typeName() const override { return "FlappyGameLogic"; }

private:
    void addObstacle();
    void scroll();
    void toFront(const eng::DisplayObjectPtr& o);
    // Takes an overlay of the background art into this container, keeping its place.
    template <class T>
    std::shared_ptr<T> adopt(const char* name);
};

using FlappyGameLogicPtr = std::shared_ptr<FlappyGameLogic>;

}  // namespace game
