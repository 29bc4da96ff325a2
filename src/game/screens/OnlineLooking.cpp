/*
 * Waits for an online opponent and hands the pairing on to the match. The constructor dresses the
 * player's card, init gives the Multiplayer client the local name and skin before connecting, and
 * update keeps the shown text in step with the client's status. The client's callback runs
 * onOpponent, which fills the second card and starts a one-second timer that opens the match.
 * destroy releases the callback and the subscription, and leaves the client unless the match has
 * taken it over.
 */
#include "game/screens/OnlineLooking.h"

#include "engine/ArtLibrary.h"
#include "engine/TextField.h"
#include "engine/Timer.h"
#include "game/levels/Level.h"
#include "game/services/Multiplayer.h"
#include "game/shell/Game.h"
#include "game/shell/StringManager.h"
#include "game/skins/SkinManager.h"
#include "game/tournament/Portrait.h"

namespace game {

void dressThumbnail(const eng::MovieClipPtr& thumb, const TPlayer& who) {
    if (!thumb) return;
    thumb->gotoAndStop("normalLabeled");
    if (auto cable = thumb->getDescendant("cable")) cable->setVisible(false);
    if (auto face = thumb->get<eng::MovieClip>("caras")) face->gotoAndPlay("Idle");
    if (who.skin) Portrait::dress(thumb, "", *who.skin, false);
    if (auto name = thumb->get<eng::TextField>("label.text")) name->setText(who.name);
}

OnlineLooking::OnlineLooking(const nlohmann::json& params) : Screen(params) {
    const auto& p = this->params();
    player = Level::playerFromJson(p.is_object() && p.contains("player") ? p["player"] : nlohmann::json::object(), 0);
    _asset = eng::ArtLibrary::instance().createClip("OnlineLookingMC");
    if (!_asset) _asset = std::make_shared<eng::MovieClip>();
    addChild(_asset);
    StringManager::getInstance().setLabels(*_asset, {{"waiting", "LOOKING_OPPONENT"}});
    dressThumbnail(_asset->get<eng::MovieClip>("left"), *player);
    for (const char* hidden : {"readyLeft", "readyRight", "right"})
        if (auto o = _asset->getDescendant(hidden)) o->setVisible(false);
}

void OnlineLooking::init() {
    auto& client = Multiplayer::getInstance();
    client.localPlayerName = player->name;
    // A player without a skin is sent as -1, the same value onOpponent reads as no character
    // given.
    client.localPlayerSkin = player->skin ? player->skin->id : -1;
    // The callback holds a plain this, so destroy has to clear it before the screen goes away.
    client.onChangeDatosOpponent = [this] { onOpponent(); };
    // A game in the background is no one to be paired with.
    if (Game::instance)
        deactivated_ = Game::instance->deactivated.connect([] { Multiplayer::getInstance().abandon(); });
    look();
    showStatus();
}

// Used for the first attempt and again by the card's Retry; the match connection starts from the
// callback of the matchmaking one.
void OnlineLooking::look() {
    Multiplayer::getInstance().connectToMatchMaking([] { Multiplayer::getInstance().connectToMatch(nullptr); });
}

void OnlineLooking::update() { showStatus(); }

void OnlineLooking::showStatus() {
    auto& client = Multiplayer::getInstance();
    const std::string failure = OnlineMessage::textFor(client.status());
    const std::string line = failure.empty() ? (client.notice().empty() ? "LOOKING_OPPONENT" : client.notice()) : failure;
    // Runs on each update, so the labels and the card are touched only when the line changes. A
    // failure wins over a notice, and with neither the line is LOOKING_OPPONENT.
    if (line == shown_) return;
    shown_ = line;
    auto waiting = _asset->getDescendant("waiting");
    // Once p2 is set the opponent's card is up, and the waiting line must not come back.
    if (waiting && !p2) waiting->setVisible(failure.empty());
    if (failure.empty()) {
        message.hide();
        StringManager::getInstance().setLabels(*_asset, {{"waiting", line}});
        return;
    }
    message.show(*this, failure, [this] { look(); }, [this] { goToScreen("OnlineSelectCharacter"); });
}

void OnlineLooking::onBackButton() {
    // Dropped, as the screen change would be, while another change runs.
    if (Game::instance && Game::instance->transitionRunning()) return;
    Multiplayer::getInstance().leave();
    Screen::onBackButton();
}

void OnlineLooking::destroy() {
    deactivated_ = {};
    message.hide();
    auto& client = Multiplayer::getInstance();
    client.onChangeDatosOpponent = nullptr;
    if (!handedOn_) client.leave();
}

void OnlineLooking::onOpponent() {
    auto& client = Multiplayer::getInstance();
    auto& roster = SkinManager::getInstance();
    if (client.remotePlayerName.empty() || client.remotePlayerSkin == -1) return;
    SkinPtr theirs = roster.getSkinById(client.remotePlayerSkin);
    if (!theirs) return;
    p1 = std::make_shared<TPlayer>(roster.getSkinById(client.localPlayerSkin), client.localPlayerName, false);
    // When the roster does not know the local id, the skin this screen was opened with is used.
    if (!p1->skin) p1->skin = player->skin;
    p2 = std::make_shared<TPlayer>(theirs, client.remotePlayerName, false);
    if (auto right = _asset->get<eng::MovieClip>("right")) {
        right->setVisible(true);
        dressThumbnail(right, *p2);
        // The card is mirrored; its name plate is mirrored back to read.
        if (auto label = right->getDescendant("label")) label->setScaleX(-label->getScaleX());
    }
    if (auto waiting = _asset->getDescendant("waiting")) waiting->setVisible(false);
    // Weak, so the timer neither keeps a closed screen alive nor touches it.
    std::weak_ptr<OnlineLooking> weak = std::static_pointer_cast<OnlineLooking>(shared_from_this());
    eng::Timer::after(1000, [weak] {
        auto self = weak.lock();
        // A change under way is leaving this screen another way, and is not dropped.
        if (!self || !self->getStage() || !Game::instance || Game::instance->transitionRunning()) return;
        // The game may have ended during that second; then no match opens and showStatus goes on
        // following the client.
        if (Multiplayer::getInstance().status() != Multiplayer::Status::playing) return;
        // Set before the change, since destroy reads it to decide whether to close the connection.
        self->handedOn_ = true;
        self->goToScreen("OnlineLevel", Level::paramsFor(self->p1, self->p2));
    });
}

}  // namespace game
