/*
 * Shows the next two contestants of a tournament and waits until both sides are marked ready. The
 * constructor restores the tournament from its record and draws the pair, init dresses the
 * portraits and connects the buttons, and each ready tap sets one flag. update watches the flags
 * and hands the whole tournament on to the match screen. Sharing temporarily swaps the buttons for
 * the store badge and the logo. Tap handlers and callbacks hold the screen weakly, so one that
 * arrives late does nothing.
 */
#include "game/screens/NextMatch.h"

#include "engine/ArtLibrary.h"
#include "game/popups/PauseManager.h"
#include "game/presentation/Efecto.h"
#include "game/services/Social.h"
#include "game/shell/StringManager.h"
#include "game/tournament/Portrait.h"

namespace game {

namespace {

void replaceFirst(std::string& s, const std::string& what, const std::string& with) {
    auto at = s.find(what);
    if (at != std::string::npos) s.replace(at, what.size(), with);
}

}  // namespace

NextMatch::NextMatch(const nlohmann::json& params) : Screen(params), tournament(Tournament::fromJson(params)) {
    // Either side may be null. The portraits and the share text allow for that, and update does
    // not start a match without both players.
    std::tie(left, right) = tournament.nextPair();
    _asset = eng::ArtLibrary::instance().createClip("NextMatchMC");
    if (!_asset) _asset = std::make_shared<eng::MovieClip>();
}

void NextMatch::init() {
    addChild(_asset);
    _asset->gotoAndPlay(2);
    StringManager::getInstance().setLabels(*_asset, {{"readyLeft.label", "READY"}, {"readyRight.label", "READY"},
                                                     {"googlePlayBadge.label", "STORE_BADGE"}});
    setShown("googlePlayBadge", false);
    setShown("ThumbLogo", false);
    if (left) {
        Portrait::dress(_asset->get<eng::MovieClip>("thumbLeft"), "normal", *left->skin, left->ai);
        Portrait::setText(_asset, "leftPlayer.playerName", left->name);
    }
    if (right) {
        Portrait::dress(_asset->get<eng::MovieClip>("thumbRight"), "normal", *right->skin, right->ai);
        Portrait::setText(_asset, "rightPlayer.playerName", right->name);
    }
    std::weak_ptr<NextMatch> weak = std::static_pointer_cast<NextMatch>(shared_from_this());
    // The artwork keeps these handlers and the screen keeps the artwork, so a strong pointer here
    // would close a circle; subs_ holds the connections until destroy.
    auto tap = [&](const char* name, std::function<void(NextMatch&)> fn) {
        if (auto bt = _asset->getDescendant(name))
            subs_.push_back(bt->on(eng::EventType::Tap, [weak, fn](eng::Event&) {
                if (auto self = weak.lock()) fn(*self);
            }));
    };
    tap("readyLeft", [](NextMatch& s) { s.ready(true); });
    tap("readyRight", [](NextMatch& s) { s.ready(false); });
    tap("shareBT", [](NextMatch& s) { s.share(); });
    tap("homeBT", [](NextMatch& s) { s.home(); });
}

void NextMatch::destroy() { subs_.clear(); }

void NextMatch::update() {
    // The screen manager ignores the request while a change is under way.
    if (readyLeft && readyRight && left && right) goToScreen("LevelTournament", tournament.toJson());
}

void NextMatch::setShown(const char* name, bool visible) {
    if (auto o = _asset->getDescendant(name)) o->setVisible(visible);
}

void NextMatch::ready(bool leftSide) {
    bool& flag = leftSide ? readyLeft : readyRight;
    // A repeated tap stops here, so the hide effect is not started a second time.
    if (flag) return;
    flag = true;
    Efecto::hide(_asset->getDescendant(leftSide ? "readyLeft" : "readyRight"));
}

// A side without a player puts an empty string in place of its marker, so the marker itself does
// not show.
std::string NextMatch::shareText() const {
    std::string text = StringManager::getInstance().getString("SHARE_NEXT_FIGHT");
    replaceFirst(text, "[NAME01]", left ? left->name : "");
    replaceFirst(text, "[NAME02]", right ? right->name : "");
    return text;
}

void NextMatch::share() {
    // The buttons must be hidden before the screenshot is requested, or they would appear in the
    // picture.
    for (const char* name : {"readyLeft", "readyRight", "homeBT", "shareBT"}) setShown(name, false);
    setShown("googlePlayBadge", true);
    setShown("ThumbLogo", true);
    std::weak_ptr<NextMatch> weak = std::static_pointer_cast<NextMatch>(shared_from_this());
    Social::getInstance().shareScreenshot(*this, "Wrendle", shareText(), [weak] {
        auto self = weak.lock();
        if (!self) return;
        // A side that is already ready keeps its button hidden: with left ready and right not,
        // only readyRight comes back.
        if (!self->readyLeft) self->setShown("readyLeft", true);
        if (!self->readyRight) self->setShown("readyRight", true);
        self->setShown("homeBT", true);
        self->setShown("shareBT", true);
        self->setShown("googlePlayBadge", false);
        self->setShown("ThumbLogo", false);
    });
}

void NextMatch::home() {
    std::weak_ptr<NextMatch> weak = std::static_pointer_cast<NextMatch>(shared_from_this());
    PauseManager::getInstance().showQuestionPopUp(
        std::static_pointer_cast<eng::Container>(shared_from_this()),
        StringManager::getInstance().getString("TOURNAMENT_QUESTION"), [weak] {
            if (auto self = weak.lock()) self->goToScreen("Menu");
        });
}

}  // namespace game
