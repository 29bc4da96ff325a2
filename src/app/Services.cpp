/*
 * Implements the shell's hooks with the game's services, so that the shell can call them without
 * naming them. One object is installed by registerServices; the shell then calls it as the app is
 * built, the root starts, screens appear and frames pass. The object holds no state of its own and
 * forwards to singletons and static classes.
 */
#include "app/Services.h"

#include <memory>

#include "engine/App.h"
#include "engine/Stage.h"
#include "game/presentation/Efecto.h"
#include "game/presentation/Music.h"
#include "game/presentation/SFX.h"
#include "game/progress/Estadisticas.h"
#include "game/progress/Notifications.h"
#include "game/services/AdManager.h"
#include "game/services/Analytics.h"
#include "game/services/GamesServiceView.h"
#include "game/services/ServiceOverlay.h"
#include "game/services/Social.h"
#include "game/shell/Game.h"
#include "game/shell/Hooks.h"
#include "game/shell/Screen.h"
#include "game/shell/Tessal.h"
#include "game/skins/SkinManager.h"
#include "game/tournament/TPlayer.h"

namespace app {

namespace {

using namespace game;

class GameServices : public Hooks {
public:
    void entryBuilt(eng::App& app) override {
        Social::getInstance().setRenderer(app.renderer());
        // The result is not used; the call is made for its effect alone.
        Notifications::getInstance();
    }
    void rootStarting(eng::Stage& stage) override {
        Analytics::getInstance().openLog(Tessal::dataDir());
        AdManager::getInstance().init();
        SFX::setStage(stage);
        Music::init();
        Estadisticas::init();
    }
    void createPlayers() override {
        // Each side gets its own TPlayer, starting with skins 0 and 1, so changing one player
        // leaves the other as it was.
        Game::PLAYER_L = std::make_shared<TPlayer>(SkinManager::getInstance().getSkinById(0));
        Game::PLAYER_R = std::make_shared<TPlayer>(SkinManager::getInstance().getSkinById(1));
    }
    void screenShown(Game& root, Screen& screen, const std::string& cls) override {
        Analytics::getInstance().trackScreen(screen.analyticsName());
        // The fade acts on the whole root, not on the new screen alone. The preloader is shown
        // without it.
        if (cls != "PreLoader") Efecto::fadeOut(std::static_pointer_cast<eng::Container>(root.shared_from_this()), 1);
    }
    void frame() override { Efecto::update(); }
    bool backKey() override { return ServiceOverlay::backKey(); }
    eng::LocalGamesService::Views gamesServiceViews() override {
        eng::LocalGamesService::Views views;
        // Neither view captures anything, so both stay valid whatever happens to this object.
        views.achievements = [](eng::LocalGamesService& s) { GamesServiceView::showAchievements(s); };
        views.leaderboard = [](eng::LocalGamesService& s, const std::string& id) {
            GamesServiceView::showLeaderboard(s, id);
        };
        return views;
    }
};

}  // namespace

// Ownership passes to Hooks, so nothing here needs to keep or delete the object.
void registerServices() { Hooks::install(std::make_unique<GameServices>()); }

}  // namespace app
