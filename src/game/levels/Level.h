#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/MovieClip.h"
#include "game/shell/Screen.h"
#include "game/tournament/TPlayer.h"
#include "rules/Rounds.h"

namespace game {

class State;
class InputManager;
class HUD;
class AI;
class PauseManager;
class ReplayRecorder;

// The match screen: the numbers of a best-of-three match, the round sequence of
// states, damage and knock-outs, the hands rig motion and the pause request. The
// states read and write the public fields directly.
class Level : public Screen {
public:
    static constexpr double HEALTH_START_L = rules::Rounds::HEALTH_START;
    static constexpr double HEALTH_START_R = rules::Rounds::HEALTH_START;

    // Parameter object {"p1": PLAYER, "p2": PLAYER}; PLAYER is {"skin": roster id,
    // "ai": bool, "name": text}, every field optional. An optional "seed" (a text of
    // digits) seeds the random source for the match; without it one is drawn.
    explicit Level(nlohmann::json params = nullptr);
    ~Level() override;

    // The parameter object that hands two participants to a new match.
    static nlohmann::json paramsFor(const TPlayerPtr& p1, const TPlayerPtr& p2);
    // One participant from its parameter form; `side` 0 is left, 1 right (the
    // fallback character of an unknown skin id differs per side).
    static TPlayerPtr playerFromJson(const nlohmann::json& j, int side);
    // A uniformly chosen frame 1..frames.
    static int pickBackground(int frames);

    std::string className() const override { return "Level"; }
    std::string analyticsName() const override { return "Level"; }

    void init() override;
    void update() override;
    void destroy() override;

    // Hooks of the mode variants.
    virtual void gotoNextState();
    virtual void endMatch();
    // Online matches take health and strength from the network.
    virtual bool isOnline() const { return false; }
    // A recorded match played again: nothing is recorded, counted or paid.
    virtual bool isReplay() const { return false; }
    // A side has won its second round: the recording ends, then `endMatch`.
    void finishMatch();

    void roundEnd();
    // leftSide true: the left side is hurt.
    void addDamage(bool leftSide, double amount = 1);
    void hit(const std::string& thumbName);
    void pushDown(double amount = 10) { offsetY += amount; }
    void pushToSide(double amount) { offsetX += amount; }
    // y is taken for symmetry with the callers; the motion has no vertical target.
    void moveHands(double x, double y, double scale = 1, double rotation = 0);
    void updateManos();
    void startPause();
    void resetHud();
    void showMessage(const std::string& label);
    void updateHudRecoil(bool leftSide);

    // The end of a plain match: the revenge and menu buttons slide in from below.
    void showMenuButtons();
    // Against the computer: the statistics, and for a human win the results and prize.
    void addRings();
    // The results panel over the loser's half; `left`: the winning human is on the left.
    void showResults(bool left, int combo, int firstHits, int perfects);
    // The prize of a win, in rings.
    static int prize(int combo, int firstHits, int perfects);
    void onRewarded();
    // The rewarded video's success: the final score doubled and the prize paid again.
    void onVideoWatched();
    void onRevengeButton();
    void onMenuButton();
    // A saved recording of this match: a third end button, resting at `restY` with the
    // other two, plays it again.
    void showReplayButton(double restY);
    void onReplayButton();
    static constexpr double REPLAY_GAP = 120;

    // The hands rig (`manos` of the art), and the two thumbs.
    eng::MovieClipPtr manos() const;
    eng::MovieClipPtr dedoIzq() const;
    eng::MovieClipPtr dedoDer() const;

    TPlayerPtr player1, player2;
    double healthLeft = HEALTH_START_L, healthRight = HEALTH_START_R;
    double fuerzaLeft = 100, fuerzaRight = 100;
    int cantLeft = 0, cantRight = 0;
    std::string ganador;  // "left" or "right": the winner of the last finished round
    int cantFirstHitLeft = 0, cantFirstHitRight = 0;
    int perfectLeft = 0, perfectRight = 0;
    int comboL = 0, comboR = 0;
    int maxComboL = 0, maxComboR = 0;
    // Created by the first exchange for each computer side, kept for the match.
    std::shared_ptr<AI> AILeft, AIRight;
    bool stopHands = false;
    double offsetX = 0, offsetY = 0;
    double manosX = 0, manosS = 1, manosR = 0;
    int _timer = 0;
    std::deque<std::shared_ptr<State>> _states;
    std::shared_ptr<State> _currentState;
    eng::MovieClipPtr _asset;  // LevelMC
    std::shared_ptr<InputManager> _input;
    std::shared_ptr<HUD> _hud;
    PauseManager* pauseM = nullptr;
    eng::MovieClipPtr fightRes;  // FightResultsMC, when the human side has won
    int _prize = 0;
    // The seed of the random source, set when the match is built: with the
    // participants and the inputs it makes the whole match again.
    std::uint64_t seed = 0;
    std::shared_ptr<ReplayRecorder> _recorder;  // every match but a replay

    const char* typeName() const override { return "Level"; }

protected:
    // A new Ready, GamePlay and EndFight in _states.
    void queueRound();

private:
    void onPauseTap();
    std::weak_ptr<Level> weakSelf();
    // Taps on an end-of-match part, routed to a handler of this level.
    eng::Subscription listen(const eng::DisplayObjectPtr& part, void (Level::*handler)());

    eng::Subscription backTap_;
    eng::Subscription revengeTap_, menuTap_, videoTap_, replayTap_;
};

using LevelPtr = std::shared_ptr<Level>;

}  // namespace game
