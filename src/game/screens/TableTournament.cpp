/*
 * Shows a tournament's bracket and leads on to the next match, the menu or a shared picture. The
 * constructor reads the record from the parameters, init draws the positions and, once the
 * tournament is over, the champion, and next passes the record on to the NextMatch screen as JSON.
 * The players list drives the display: an index is a seat in the bracket, seats beyond its end are
 * drawn empty, and the last one belongs to the champion. share hides the buttons for the picture,
 * and its callback restores them.
 */
#include "game/screens/TableTournament.h"

#include "engine/ArtLibrary.h"
#include "engine/Settings.h"
#include "engine/TextField.h"
#include "game/popups/PauseManager.h"
#include "game/progress/Estadisticas.h"
#include "game/services/Social.h"
#include "game/shell/StringManager.h"
#include "game/shell/Tessal.h"
#include "game/tournament/Portrait.h"

namespace game {

TableTournament::TableTournament(const nlohmann::json& params)
    : Screen(params), tournament(Tournament::fromJson(params)) {
    _asset = eng::ArtLibrary::instance().createClip("TableTournamentMC");
    if (!_asset) _asset = std::make_shared<eng::MovieClip>();
}

void TableTournament::init() {
    addChild(_asset);
    auto& strings = StringManager::getInstance();
    if (auto winner = _asset->get<eng::MovieClip>("winnerThumb")) {
        winner->gotoAndStop("podio");
        // The podium starts empty; showChampion fills it when there is a winner.
        Portrait::empty(winner);
    }
    Portrait::setText(_asset, "nextBT.label", strings.getString("NEXT"));
    strings.setLabels(*_asset, {{"GooglePlayBadge.label", "STORE_BADGE"}});
    setShown("GooglePlayBadge", false);
    setShown("logo", false);
    showPositions();
    // The first showing plays the whole intro; later ones the short flourish.
    if (tournament.players.size() <= Tournament::ENTRANTS) _asset->gotoAndPlay(1);
    else _asset->gotoAndPlay("TableTournament");
    if (tournament.over()) showChampion();

    std::weak_ptr<TableTournament> weak = std::static_pointer_cast<TableTournament>(shared_from_this());
    // Member functions stand in for lambdas here, so one helper wires all three buttons. The inner
    // handler copies weak and fn, because it outlives the locals of init.
    auto tap = [&](const char* name, void (TableTournament::*fn)()) {
        if (auto bt = _asset->getDescendant(name))
            subs_.push_back(bt->on(eng::EventType::Tap, [weak, fn](eng::Event&) {
                if (auto self = weak.lock()) ((*self).*fn)();
            }));
    };
    tap("nextBT", &TableTournament::next);
    tap("menuBT", &TableTournament::menu);
    tap("bt_share", &TableTournament::share);
}

void TableTournament::destroy() { subs_.clear(); }

void TableTournament::showPositions() {
    // The last seat is the champion's and is drawn by showChampion on the podium, so it is left
    // out here.
    const size_t seats = Tournament::FINISHED - 1;
    for (size_t i = 0; i < seats; ++i) {
        // Seats count from 0 and the clips from 1: seat 0 is pos1.
        auto thumb = _asset->get<eng::MovieClip>("pos" + std::to_string(i + 1));
        if (!thumb) continue;
        if (i >= tournament.players.size()) {
            Portrait::empty(thumb);
            continue;
        }
        const TPlayer& p = *tournament.players[i];
        bool entrant = i < Tournament::ENTRANTS;
        std::string look = p.looser ? "perdedor" : "normal";
        // Entrants use the labelled variant of the look, which has room for a name; a losing
        // entrant gets perdedorLabeled, a later seat plain perdedor.
        Portrait::dress(thumb, entrant ? look + "Labeled" : look, *p.skin, p.ai);
        if (!entrant) continue;
        if (auto label = thumb->get<eng::TextField>("label")) {
            label->setText(p.name);
            // The odd positions are mirrored in the art; their names still read.
            if (i % 2 == 1) {
                label->setScaleX(-1);
                // Mirrors the label's place along with its scale, so -40 becomes 40. The new value
                // comes from the current one, so a second pass over the same clip would turn it
                // back.
                label->setX(-label->getX());
            }
        }
    }
}

// Must be called only when the tournament is over, since it reads the last seat without checking
// the list's size.
void TableTournament::showChampion() {
    const TPlayer& champion = *tournament.players[Tournament::FINISHED - 1];
    if (auto winner = _asset->get<eng::MovieClip>("winnerThumb")) {
        winner->setVisible(true);
        Portrait::dress(winner, "ganador", *champion.skin, champion.ai);
        Portrait::setText(winner, "label", champion.name);
    }
    setShown("nextBT", false);
    // The win counts only for a human champion, while the achievement below is for finishing the
    // tournament, whoever won. Both happen whenever init shows a finished record, not just when
    // the picture is drawn.
    if (!champion.ai) Estadisticas::addTo("tournamentWins", 1);
    Tessal::getInstance().unlockAchievement(eng::Settings::text("achievementTournamentFinished"));
    setShown("logo", true);
    setShown("labelVS", false);
}

void TableTournament::next() {
    if (tournament.over()) return;
    goToScreen("NextMatch", tournament.toJson());
}

void TableTournament::menu() {
    // A finished tournament has nothing to lose, so it leaves at once; an unfinished one asks
    // first and leaves only from the popup's callback.
    if (tournament.over()) {
        goToScreen("Menu");
        return;
    }
    std::weak_ptr<TableTournament> weak = std::static_pointer_cast<TableTournament>(shared_from_this());
    PauseManager::getInstance().showQuestionPopUp(
        std::static_pointer_cast<eng::Container>(shared_from_this()),
        StringManager::getInstance().getString("TOURNAMENT_QUESTION"), [weak] {
            if (auto self = weak.lock()) self->goToScreen("Menu");
        });
}

void TableTournament::setShown(const char* name, bool visible) {
    if (auto o = _asset->getDescendant(name)) o->setVisible(visible);
}

void TableTournament::share() {
    // The buttons go and the store badge comes before the screenshot is requested, so the picture
    // shows the bracket without controls.
    for (const char* name : {"menuBT", "nextBT", "bt_share"}) setShown(name, false);
    setShown("GooglePlayBadge", true);
    auto& strings = StringManager::getInstance();
    std::weak_ptr<TableTournament> weak = std::static_pointer_cast<TableTournament>(shared_from_this());
    Social::getInstance().shareScreenshot(*this, strings.getString("SHARE_TOURNAMENT_SUBJECT"),
                                          strings.getString("SHARE_TOURNAMENT_MESSAGE"), [weak] {
                                              auto self = weak.lock();
                                              if (!self) return;
                                              self->setShown("bt_share", true);
                                              self->setShown("menuBT", true);
                                              self->setShown("GooglePlayBadge", false);
                                              // The next button returns only if there is a match
                                              // to play; after the final it stays hidden, as
                                              // showChampion left it.
                                              self->setShown("nextBT", !self->tournament.over());
                                          });
}

}  // namespace game
