/*
 * Runs one match, from its parameters to the prize. The constructor seeds the random source,
 * builds both players and queues the first round; init puts the art on the stage, wires the input
 * and enters the first state, and update then drives the current state, the HUD and the hands once
 * per frame. A knockout in addDamage moves on to the next state, roundEnd queues another round
 * while the match is undecided, and finishMatch closes the recording before the buttons and the
 * prize appear. Callbacks that may outlive the level hold it weakly.
 */
#include "game/levels/Level.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/ArtLibrary.h"
#include "engine/Random.h"
#include "engine/Settings.h"
#include "engine/Stage.h"
#include "engine/TextField.h"
#include "engine/Tween.h"
#include "game/levels/InputManager.h"
#include "game/levels/others/HUD.h"
#include "game/levels/states/EndFight.h"
#include "game/levels/states/GamePlay.h"
#include "game/levels/states/Ready.h"
#include "game/popups/PauseManager.h"
#include "game/presentation/Efecto.h"
#include "game/progress/Estadisticas.h"
#include "game/progress/RingManager.h"
#include "game/replays/ReplayRecorder.h"
#include "game/services/AdManager.h"
#include "game/services/Analytics.h"
#include "game/shell/StringManager.h"
#include "game/shell/Tessal.h"
#include "game/skins/SkinManager.h"

namespace game {

using nlohmann::json;

namespace {

// A seed of the parameter object ("seed": digits), or a fresh one from the source.
std::uint64_t matchSeed(const json& p) {
    std::uint64_t s = 0;
    if (p.is_object() && p.contains("seed") && p["seed"].is_string()) {
        const std::string text = p["seed"].get<std::string>();
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), s);
        // The whole text has to be digits that fit 64 bits: "12a" stops early and an empty text
        // fails, and both go on to a drawn seed.
        if (ec == std::errc() && end == text.data() + text.size() && !text.empty()) return s;
        std::fprintf(stderr, "wrendle: the match's seed \"%s\" is not a whole number; drawing one\n", text.c_str());
    }
    // The factor is 2^53; up to there a double holds each whole number exactly, so the cast loses
    // nothing but the fraction.
    return static_cast<std::uint64_t>(eng::Random::next() * 9007199254740992.0);
}

}  // namespace

Level::Level(json params) : Screen(std::move(params)) {
    // The constructor's own params has been moved into Screen by now, so the base's copy is read.
    const json& p = this->params();
    const json none = json::object();
    // Everything random in the match comes after this: a seed makes it again.
    seed = matchSeed(p);
    eng::Random::seed(seed);
    player1 = playerFromJson(p.is_object() && p.contains("p1") ? p["p1"] : none, 0);
    player2 = playerFromJson(p.is_object() && p.contains("p2") ? p["p2"] : none, 1);

    _asset = eng::ArtLibrary::instance().createClip("LevelMC");
    if (!_asset) {
        std::fprintf(stderr, "wrendle: the art has no LevelMC\n");
        // An empty clip stands in, because the code from here on uses _asset without a null test.
        _asset = std::make_shared<eng::MovieClip>();
    }
    // The match art's own timeline starts when the match opens.
    _asset->stop();
    // This draw comes from the seeded source. Adding, removing or moving a draw shifts the ones
    // after it, and an old seed would then give a different match.
    if (auto fondos = _asset->get<eng::MovieClip>("fondos")) fondos->gotoAndStop(pickBackground(fondos->totalFrames()));
    _input = std::make_shared<InputManager>();
    _hud = std::make_shared<HUD>();
    queueRound();
}

Level::~Level() = default;

// Writes what playerFromJson reads back. A null player becomes an empty object, which is read as
// the side's fallback character.
json Level::paramsFor(const TPlayerPtr& p1, const TPlayerPtr& p2) {
    auto one = [](const TPlayerPtr& t) {
        json j = json::object();
        if (!t) return j;
        if (t->skin) j["skin"] = t->skin->id;
        j["name"] = t->name;
        j["ai"] = t->ai;
        return j;
    };
    return {{"p1", one(p1)}, {"p2", one(p2)}};
}

TPlayerPtr Level::playerFromJson(const json& j, int side) {
    const int fallback = side == 0 ? 0 : 1;
    auto& roster = SkinManager::getInstance();
    SkinPtr skin;
    if (j.is_object() && j.contains("skin")) {
        const json& s = j["skin"];
        // An id that is not whole or not in the roster leaves skin null. The search then goes on
        // to the side's fallback id and last to a blank skin, so the player has a skin in every
        // case.
        if (s.is_number_integer()) skin = roster.getSkinById(s.get<int>());
        if (!skin)
            std::fprintf(stderr, "wrendle: no character with skin id %s for %s side, using id %d\n",
                         s.dump().c_str(), side == 0 ? "the left" : "the right", fallback);
    }
    if (!skin) skin = roster.getSkinById(fallback);
    if (!skin) skin = std::make_shared<Skin>();  // an empty roster: keep the match playable
    // The skin's name and a human player are the defaults; the parameters below override them only
    // when they have the right type.
    auto player = std::make_shared<TPlayer>(skin, skin->name, false);
    if (j.is_object()) {
        if (j.contains("name") && j["name"].is_string()) player->name = j["name"].get<std::string>();
        if (j.contains("ai") && j["ai"].is_boolean()) player->ai = j["ai"].get<bool>();
    }
    return player;
}

int Level::pickBackground(int frames) {
    if (frames < 1) return 1;
    // With 4 frames a draw of 0.6 gives 1 + floor(2.4) = 3. The min holds the result to the last
    // frame should the product ever reach the frame count.
    int f = 1 + static_cast<int>(std::floor(eng::Random::next() * frames));
    return std::min(f, frames);
}

eng::MovieClipPtr Level::manos() const { return _asset->get<eng::MovieClip>("manos"); }
eng::MovieClipPtr Level::dedoIzq() const { return _asset->get<eng::MovieClip>("manos.dedoIzq"); }
eng::MovieClipPtr Level::dedoDer() const { return _asset->get<eng::MovieClip>("manos.dedoDer"); }

// Only the waiting states are replaced. The running one is held in _currentState and goes on until
// gotoNextState.
void Level::queueRound() {
    _states.clear();
    _states.push_back(std::make_shared<Ready>());
    _states.push_back(std::make_shared<GamePlay>());
    _states.push_back(std::make_shared<EndFight>());
}

void Level::init() {
    addChild(_asset);
    _hud->setAsset(_asset, player1->name, player2->name);
    _asset->play();
    _input->init(getStage(), _asset);
    StringManager::getInstance().setLabels(*_asset, {{"revenge.label", "REMATCH"}, {"menu.label", "MENU"}});
    for (const char* hidden : {"revenge", "menu", "manos.sombraMano", "carteles"})
        if (auto o = _asset->getDescendant(hidden)) o->setVisible(false);
    // Messages and counters pop up over the touch halves; touches go through them.
    for (const char* overlay : {"carteles", "HitCountLeft", "HitCountRight"})
        if (auto o = _asset->get<eng::Container>(overlay)) {
            o->setTouchEnabled(false);
            o->setChildrenTouchEnabled(false);
        }
    if (auto bt = _asset->getDescendant("hud.btBack")) backTap_ = listen(bt, &Level::onPauseTap);
    pauseM = &PauseManager::getInstance();
    gotoNextState();
    // The thumbs emerge from silhouettes.
    if (auto rig = manos()) {
        auto& c = rig->colorTransform();
        // Set to zero before the tween is made, since a tween reads its starting values from the
        // target when it starts.
        c.rm = c.gm = c.bm = 0;
        eng::Tween::Options o;
        o.ease = eng::Ease::QuartIn;
        eng::Tween::to(rig, 1.5, {{"redMultiplier", 1}, {"greenMultiplier", 1}, {"blueMultiplier", 1}}, o);
    }
    // A replay is neither logged as a match nor recorded again.
    if (isReplay()) return;
    // The number of computer players, 0 to 2, is the index into kinds.
    int computers = (player1->ai ? 1 : 0) + (player2->ai ? 1 : 0);
    static const char* kinds[] = {"P vs P", "P vs Ai", "Ai vs Ai"};
    Analytics::getInstance().logEvent("Match", kinds[computers], "", 1);
    // Without a stage there is no recording, so _recorder may be null in a live match too.
    if (getStage()) {
        _recorder = std::make_shared<ReplayRecorder>(*this);
        _recorder->attach(*getStage(), *_input);
    }
}

void Level::update() {
    // The frame counter stands still during a pause as well, so the swaying of the hands resumes
    // where it stopped.
    if (pauseM && pauseM->pause) return;
    ++_timer;
    // The state may end itself inside its update.
    if (auto running = _currentState) running->update();
    if (!isOnline()) {
        _hud->update(fuerzaLeft, fuerzaRight);
        _hud->updateHealth(healthLeft, healthRight);
    }
    if (!stopHands) updateManos();
}

void Level::destroy() {
    // The flag tells a match left early from one played out. After a full match this is a second
    // call, following the one in finishMatch.
    if (_recorder) _recorder->finish(*this, false);
    _input->destroy();
    backTap_.reset();
    revengeTap_.reset();
    menuTap_.reset();
    videoTap_.reset();
    replayTap_.reset();
}

// shared_from_this throws until a shared_ptr owns the level, so neither this nor listen can be
// used in the constructor.
std::weak_ptr<Level> Level::weakSelf() { return std::static_pointer_cast<Level>(shared_from_this()); }

eng::Subscription Level::listen(const eng::DisplayObjectPtr& part, void (Level::*handler)()) {
    return part->on(eng::EventType::Tap, [weak = weakSelf(), handler](eng::Event&) {
        // The lock holds the level for the length of the handler, which may itself ask for another
        // screen. A tap that comes after the level is gone does nothing.
        if (auto self = weak.lock()) ((*self).*handler)();
    });
}

void Level::gotoNextState() {
    // With nothing queued the current state simply stays.
    if (_states.empty()) return;
    // The old state lets go before the new one starts, as both are given the same input manager.
    if (_currentState) _currentState->destroy();
    _currentState = _states.front();
    _states.pop_front();
    _currentState->init(_input.get(), this);
}

void Level::finishMatch() {
    // Closed first, because endMatch leads to showReplayButton, which asks the recorder for its
    // file.
    if (_recorder) _recorder->finish(*this, true);
    endMatch();
}

void Level::endMatch() {
    showMenuButtons();
    addRings();
}

void Level::showMenuButtons() {
    // From below the screen back to where the art puts them; menu ends topmost.
    struct Button {
        const char* name;
        double startY;
        eng::Subscription& tap;
        void (Level::*handler)();
    };
    Button buttons[] = {{"revenge", 700, revengeTap_, &Level::onRevengeButton},
                        {"menu", 750, menuTap_, &Level::onMenuButton}};
    double restY = 0;
    for (Button& b : buttons) {
        auto bt = _asset->getDescendant(b.name);
        if (!bt) continue;
        // Read before the button is moved, or the tween would end where it begins. The last button
        // found also sets the height for the replay button.
        double designedY = bt->getY();
        restY = designedY;
        bt->setY(b.startY);
        eng::Tween::to(bt, 0.5, {{"y", designedY}});
        bt->setVisible(true);
        _asset->setChildIndex(bt.get(), _asset->numChildren() - 1);
        // tap is a reference, so this fills the level's own revengeTap_ or menuTap_.
        b.tap = listen(bt, b.handler);
    }
    showReplayButton(restY);
}

void Level::showReplayButton(double restY) {
    // No recorder or no file name means there is nothing to play back, and the other two buttons
    // keep their places.
    if (!_recorder || _recorder->file().empty()) return;
    auto bt = eng::ArtLibrary::instance().createClip("ButtonReplayMC");
    if (!bt) return;
    bt->setName("replay");
    StringManager::getInstance().setLabels(*bt, {{"label", "REPLAY"}});
    // Between the other two, which step aside to make room; it slides in as they do.
    for (auto [name, dx] : {std::pair{"revenge", -REPLAY_GAP}, std::pair{"menu", REPLAY_GAP}})
        if (auto other = _asset->getDescendant(name)) other->setX(other->getX() + dx);
    _asset->addChild(bt);
    bt->setY(725);
    eng::Tween::to(bt, 0.5, {{"y", restY}});
    replayTap_ = listen(bt, &Level::onReplayButton);
}

void Level::onReplayButton() {
    // The ad offer must not be taken up once the change of screen has been asked for.
    videoTap_.reset();
    goToScreen("Replay", {{"file", _recorder->file()}});
}

void Level::addRings() {
    // Only a match between a person and the computer counts.
    if (player1->ai == player2->ai) return;
    // True when the winning side is the person's. With the computer on the left and "right" as
    // winner, false differs from true, so the person won; with "left" as winner, both are true and
    // the person lost.
    bool humanWon = (ganador == "left") != player1->ai;
    if (humanWon) {
        Estadisticas::addTo("wins", 1);
        Analytics::getInstance().logEvent("Match stats", "win", "", 0);
        bool left = !player1->ai;
        if (left) showResults(true, maxComboL, cantFirstHitLeft, perfectLeft);
        else showResults(false, maxComboR, cantFirstHitRight, perfectRight);
    } else {
        Analytics::getInstance().logEvent("Match stats", "loose", "", 0);
        Estadisticas::addTo("losses", 1);
    }
}

// A best combo of 8 with 1 first hit and 2 perfects pays 100 + 40 + 100 + 10 = 250. The rates 5,
// 50 and 10 are repeated in the result lines of showResults and have to change together with
// these.
int Level::prize(int combo, int firstHits, int perfects) { return 100 + 5 * combo + 50 * perfects + 10 * firstHits; }

namespace {

void setText(const eng::MovieClipPtr& clip, const std::string& path, const std::string& text) {
    if (auto t = clip->get<eng::TextField>(path)) t->setText(text);
}

// A result line: "Label xN" and its points. A line that may show zero shows its points
// bare; the others show "+points", or nothing with the label hidden.
void resultLine(const eng::MovieClipPtr& panel, const std::string& part, const std::string& stringId, int count,
                int points, bool showZero) {
    auto& strings = StringManager::getInstance();
    auto label = panel->get<eng::TextField>(part);
    auto value = panel->get<eng::TextField>(part + "Value");
    // A combo of 0 still shows "x0" and "0". Two perfects at 50 show "x2" and "+100", while no
    // perfects hide the label and empty the value.
    bool shown = showZero || count > 0;
    if (label) {
        label->setText(shown ? strings.getString(stringId) + " x" + std::to_string(count) : strings.getString(stringId));
        label->setVisible(shown);
    }
    if (value) value->setText(!shown ? "" : (showZero ? "" : "+") + std::to_string(points * count));
}

}  // namespace

void Level::showResults(bool left, int combo, int firstHits, int perfects) {
    Analytics::getInstance().logEvent("ADS", "LEVEL Button", "Show", 1);
    fightRes = eng::ArtLibrary::instance().createClip("FightResultsMC");
    if (!fightRes) fightRes = std::make_shared<eng::MovieClip>();
    fightRes->setName("fightRes");
    fightRes->gotoAndStop(1);
    auto& strings = StringManager::getInstance();
    setText(fightRes, "resultsTitle.label", strings.getString("YOU_WON"));
    setText(fightRes, "resultsFinalScore", strings.getString("FINAL_SCORE"));
    // Off screen on the loser's side, then over the loser's half.
    fightRes->setPosition(left ? 800 : -800, 35);
    _asset->addChild(fightRes);
    if (auto counter = fightRes->get<eng::Container>("ringsCounter")) RingManager::registerForTransition(counter);
    // Half the panel's own width plus a margin of 20: a panel 300 wide comes to rest at 170 or
    // -170.
    double rest = fightRes->getBounds(fightRes.get()).w / 2 + 20;

    resultLine(fightRes, "resultsMaxCombo", "MAX_COMBO", combo, 5, true);
    resultLine(fightRes, "resultsPerfect", "PERFECT", perfects, 50, false);
    resultLine(fightRes, "resultsFirstHit", "FIRST_HIT", firstHits, 10, false);
    // Kept because onVideoWatched pays the same sum a second time.
    _prize = prize(combo, firstHits, perfects);
    setText(fightRes, "resultsFinalScoreValue", std::to_string(_prize));

    // Leaving before the panel arrives still pays: the payment holds nothing of the level.
    eng::Tween::Options o;
    o.delay = 1;
    o.ease = eng::Ease::BackOut;
    o.onComplete = [weak = weakSelf(), amount = _prize, panel = std::weak_ptr<eng::MovieClip>(fightRes)] {
        RingManager::addRings(amount);
        Tessal::getInstance().unlockAchievement(eng::Settings::text("achievementMatchWon"));
        auto self = weak.lock();
        auto shown = panel.lock();
        // The payment above needs no level, but the ad offer does, and only while this panel is
        // still the one in use.
        if (!self || !shown || self->fightRes != shown) return;
        if (auto video = shown->getDescendant("rewardedVideo")) self->videoTap_ = self->listen(video, &Level::onRewarded);
    };
    eng::Tween::to(fightRes, 0.5, {{"x", left ? rest : -rest}}, o);
}

void Level::onRewarded() {
    // The offer is made once per match.
    videoTap_.reset();
    if (auto video = fightRes ? fightRes->getDescendant("rewardedVideo") : nullptr) video->setVisible(false);
    Analytics::getInstance().logEvent("ADS", "LEVEL Button", "Clicked", 1);
    // If the level is gone when the ad ends, the callback finds nothing to lock and the second
    // payment is not made.
    AdManager::getInstance().showFullScreenAd([weak = weakSelf()] {
        if (auto self = weak.lock()) self->onVideoWatched();
    });
}

void Level::onVideoWatched() {
    if (!fightRes) return;
    setText(fightRes, "resultsFinalScore", "Final Score x2");
    // Doubles the number on display, 250 to 500. The payment below adds the prize only once more,
    // since the first half was paid when the panel arrived.
    if (auto value = fightRes->get<eng::TextField>("resultsFinalScoreValue"))
        value->setText(std::to_string(2 * std::atoll(value->getText().c_str())));
    RingManager::addRings(_prize);
    Analytics::getInstance().logEvent("Match stats", "ad watched", "", 0);
}

void Level::onRevengeButton() {
    videoTap_.reset();
    // paramsFor carries no seed, so the rematch draws a fresh one.
    goToScreen("Level", paramsFor(player1, player2));
}

void Level::onMenuButton() {
    videoTap_.reset();
    goToScreen("Menu");
}

void Level::roundEnd() {
    // Once the match is decided no further round is queued and the current state stays in place.
    if (rules::Rounds::matchDecided(cantLeft, cantRight)) return;
    queueRound();
    gotoNextState();
}

// leftSide names the side that is hit. Beyond lowering its health, this detects the knockout,
// credits the round and ends the running state.
void Level::addDamage(bool leftSide, double amount) {
    (leftSide ? healthLeft : healthRight) -= amount;
    bool otherHasWon = leftSide ? cantRight > 0 : cantLeft > 0;
    if (auto hp = _asset->get<eng::MovieClip>(leftSide ? "hud.hpLeft" : "hud.hpRight")) {
        std::string label = hp->currentLabel();
        // A hit animation still running is left alone.
        if (label == "normal" || label == "round2roto") hp->gotoAndPlay(otherHasWon ? "golpe2round" : "golpe");
    }
    Tessal::getInstance().vibrate(100);
    _hud->updateHealth(healthLeft, healthRight);
    // Judged after the damage is taken off, so a side still at its starting health was not hurt.
    // If the left is knocked out while the right stands at HEALTH_START_R, the round is perfect
    // for the right.
    bool perfect = healthLeft == HEALTH_START_L || healthRight == HEALTH_START_R;

    const auto ko = rules::Rounds::knockOut(healthLeft, healthRight);
    if (ko == rules::Rounds::Knockout::None) return;
    const bool leftOut = ko == rules::Rounds::Knockout::Left;
    auto frame = _asset->get<eng::MovieClip>(leftOut ? "hud.hpLeft.healthFrame" : "hud.hpRight.healthFrame");
    int& winnerRounds = leftOut ? cantRight : cantLeft;
    // Chosen before the count goes up: a winner with no earlier round gives "pierdefirst", a later
    // win "pierde".
    if (frame) frame->gotoAndPlay(winnerRounds > 0 ? "pierde" : "pierdefirst");
    ganador = leftOut ? "right" : "left";
    ++winnerRounds;
    const TPlayerPtr& loser = leftOut ? player1 : player2;
    const TPlayerPtr& winner = leftOut ? player2 : player1;
    // The lasting statistic needs a person beating the computer in a live match. The count below
    // rises for any perfect round, as the result panel and the prize use it.
    if (perfect && loser->ai && !winner->ai && !isReplay()) Estadisticas::addTo("perfects", 1);
    if (perfect) ++(leftOut ? perfectRight : perfectLeft);
    Efecto::fade(std::static_pointer_cast<eng::Container>(shared_from_this()), false, Efecto::WHITE, 0.3);
    moveHands(0, 0, 1, 0);
    gotoNextState();
    _hud->updateCircles(cantLeft, cantRight, perfect);
}

void Level::hit(const std::string& thumbName) {
    bool right = thumbName == "dedoDer";
    // After any hit one of the two counters is above zero, so this holds only for the first hit
    // since both were last zero.
    if (comboL == 0 && comboR == 0) {
        _hud->showFirstHit(thumbName);
        ++(right ? cantFirstHitRight : cantFirstHitLeft);
    }
    if (right) {
        ++comboR;
        maxComboR = std::max(maxComboR, comboR);
        _hud->updateHitCount(thumbName, comboR);
        // A hit breaks the other side's combo: at 3 to 0 for the left, a hit by the right makes it
        // 0 to 1.
        comboL = 0;
    } else {
        ++comboL;
        maxComboL = std::max(maxComboL, comboL);
        comboR = 0;
        _hud->updateHitCount(thumbName, comboL);
    }
}

// Sets only the targets; updateManos moves the hands toward them frame by frame.
void Level::moveHands(double x, double /*y*/, double scale, double rotation) {
    manosX = x;
    manosS = scale;
    manosR = rotation;
}

void Level::updateManos() {
    const double t = _timer;
    if (auto rig = manos()) {
        double xWobble = 10 * std::sin(t / 10) - 5 + offsetX;
        // Covers a tenth of the remaining way each frame. Wobble aside, a push to 100 from rest
        // moves the hands by 10; manosX then shrinks to 10 as well, and later frames draw them
        // back toward zero.
        rig->setX(rig->getX() + (manosX + xWobble - rig->getX()) * 0.1);
        // The height is set outright, not eased, so a change of offsetY shows at once.
        rig->setY(10 * std::sin(t / 20) + offsetY);
        double rWobble = 2 * std::sin(t / 23) - 1;
        rig->setRotation(rig->getRotation() + (manosR - rWobble - rig->getRotation()) * 0.1);
        double sWobble = 0.05 * std::sin(t / 30) - 0.025;
        double s = rig->getScaleX() + (manosS + sWobble - rig->getScaleX()) * 0.1;
        // Both axes get the value worked out from the horizontal scale, which keeps the hands in
        // proportion.
        rig->setScaleX(s);
        rig->setScaleY(s);
    }
    // The push and the turn fade to a tenth each frame and the offsets to nine tenths, 20 to 18 to
    // 16.2. manosS is left out: a scale holds until the next moveHands.
    manosX *= 0.1;
    manosR *= 0.1;
    offsetX *= 0.9;
    offsetY *= 0.9;
}

void Level::onPauseTap() {
    // A replay plays its own pauses; its controls hold it still.
    if (isReplay() || !_currentState || !_currentState->allowPause) return;
    // Noted before the pause begins, so that in the recording it precedes the Resume added by the
    // callback in startPause.
    if (_recorder) _recorder->add(ReplayFile::Code::Pause);
    startPause();
}

void Level::startPause() {
    // Fetched here if init has not yet done so.
    if (!pauseM) pauseM = &PauseManager::getInstance();
    std::weak_ptr<Level> weak = std::static_pointer_cast<Level>(shared_from_this());
    pauseM->togglePause(std::static_pointer_cast<eng::Container>(shared_from_this()), "pause", [weak] {
        auto self = weak.lock();
        if (self && self->_recorder) self->_recorder->add(ReplayFile::Code::Resume);
        // Presses and releases made during the pause were ignored: both halves let go.
        if (self && dynamic_cast<GamePlay*>(self->_currentState.get())) self->_input->reset();
    });
}

void Level::resetHud() { _hud->resetHud(cantLeft, cantRight); }
void Level::showMessage(const std::string& label) { _hud->showMessage(label); }
void Level::updateHudRecoil(bool leftSide) { _hud->updateRecoil(leftSide); }

}  // namespace game
