/*
 * Runs the main menu: an intro animation, then a carousel of entries on one button, with a daily
 * gift, a promotion button and the two players' thumbs around it. init prepares the scene, while
 * update keeps the thumbs moving and connects the buttons once the intro reaches its last frame,
 * so taps do nothing before that. The carousel rests on _keys, _opciones and _current: a move
 * changes the index, checkConditions sets the button's frame, and onMainButton acts on the key and
 * that frame. Promotion links pay their rings when the player comes back to the game.
 */
#include "game/screens/Menu.h"

#include <cstdio>

#include "engine/ArtLibrary.h"
#include "engine/Device.h"
#include "engine/Random.h"
#include "engine/Settings.h"
#include "engine/TextField.h"
#include "game/popups/PauseManager.h"
#include "game/presentation/Efecto.h"
#include "game/presentation/Music.h"
#include "game/presentation/SFX.h"
#include "game/presentation/Voice.h"
#include "game/progress/Estadisticas.h"
#include "game/progress/Notifications.h"
#include "game/progress/Regalo.h"
#include "game/progress/RingManager.h"
#include "game/promos/PromoNewCharacters.h"
#include "game/screens/PreLoader.h"
#include "game/screens/Versus.h"
#include "game/services/AdManager.h"
#include "game/services/Analytics.h"
#include "game/services/Multiplayer.h"
#include "game/shell/Game.h"
#include "game/shell/ScreenRegistry.h"
#include "game/shell/StringManager.h"
#include "game/shell/Tessal.h"
#include "game/shell/Utils.h"
#include "game/skins/SkinManager.h"

namespace game {

// Static, so both outlast a single menu: the promotion button offers the ad until it has been
// tapped once in this run, and the greeting is spoken by the first menu alone.
bool Menu::AD_WATCHED = false;
bool Menu::WELLCOME_SOUND = true;

namespace {
// The intro frame at which update starts the gift.
constexpr int GIFT_FRAME = 34;
// Unlocked characters needed before the entry opens.
constexpr int TOURNAMENT_NEEDS = 8;
constexpr int PEN_CHALLENGE_NEEDS = 6;

// The promotion faces whose caption is a word; the others show a number.
void captionPromo(eng::MovieClip& promo) {
    const std::string face = promo.currentLabel();
    if (face == "tessal") StringManager::getInstance().setLabels(promo, {{"caption", "PROMO_MORE"}});
    if (face == "rateus") StringManager::getInstance().setLabels(promo, {{"caption", "PROMO_RATE"}});
}

// Replaces the first "[VALUE]", seven characters long: "[VALUE] more" with 3 becomes "3 more". A
// text without the mark is returned unchanged.
std::string replaceValue(std::string text, int value) {
    auto at = text.find("[VALUE]");
    if (at != std::string::npos) text.replace(at, 7, std::to_string(value));
    return text;
}
}  // namespace

Menu::Menu(const nlohmann::json& params) : Screen(params) {}

Menu::~Menu() = default;

void Menu::init() {
    _asset = eng::ArtLibrary::instance().createClip("MainMenuMC");
    if (!_asset) _asset = std::make_shared<eng::MovieClip>();
    addChild(_asset);
    _asset->gotoAndPlay(1);

    if (WELLCOME_SOUND) {
        WELLCOME_SOUND = false;
        Voice::getInstance().say(eng::Random::next() < 0.5 ? "wellcome" : "wrendle");
    }
    // Both cables start hidden; checkConditions later shows the right one for the entry against
    // the computer.
    for (const char* side : {"Izq", "Der"})
        if (auto cable = _asset->getDescendant(std::string("manos.dedo") + side + ".cable")) cable->setVisible(false);
    returnLeft_ = returnRight_ = "Idle";
    if (auto counter = _asset->get<eng::Container>("ringsCounter")) RingManager::registerForTransition(counter);
    if (auto crown = _asset->getDescendant("leafCrown")) crown->setVisible(false);

    // The flag belongs to Game, so coming back to the menu does not start the loop again.
    if (!Game::FIX_TEMP_MUSICA) {
        Game::FIX_TEMP_MUSICA = true;
        Music::playLoop();
    }

    auto& roster = SkinManager::getInstance();
    for (auto* player : {&Game::PLAYER_L, &Game::PLAYER_R}) {
        const SkinPtr& skin = (*player)->skin;
        // A player's character may be unset, locked or no longer in the roster. It is replaced
        // before the rig is dressed, because that code and every update dereference both skins.
        if (!skin || skin->locked || !roster.skinExist(skin->index, skin->group))
            (*player)->skin = roster.getRandomSkin(0);
    }
    if (auto rig = _asset->get<eng::Container>("manos")) {
        dressRigSide(*rig, "Izq", *Game::PLAYER_L->skin);
        dressRigSide(*rig, "Der", *Game::PLAYER_R->skin);
    }

    auto& store = Tessal::getInstance();
    if (!store.existSO("PromoNewCharacters")) addChild(std::make_shared<PromoNewCharacters>());

    if (auto version = _asset->get<eng::TextField>("TXT_Version.label")) version->setText(Game::VERSION);

    // A new day makes the gift available by storing "claimed" as false. The gift then appears in
    // each menu opened while the stored value stays false; with no stored value there is none.
    if (Utils::isNewDay()) {
        Estadisticas::addTo("days", 1);
        store.saveSO("claimed", false);
    }
    if (store.existSO("claimed") && !eng::toBool(store.loadSO("claimed"))) {
        std::weak_ptr<Menu> self = std::static_pointer_cast<Menu>(shared_from_this());
        // The gift calls back when it is done and the menu lets go of it, which also stops update
        // from starting it. The weak pointer covers a menu that is already gone.
        _regalo = std::make_shared<Regalo>(_asset, [self] {
            if (auto m = self.lock()) m->_regalo.reset();
        });
        if (auto holder = _asset->get<eng::Container>("giftHolder")) holder->addChild(_regalo);
        else _asset->addChild(_regalo);
    }
    solvePromoButton();
    addOptions();
    roster.updateCost();
}

void Menu::update() {
    if (auto rig = _asset->get<eng::Container>("manos")) {
        Versus::keepThumbAlive(rig->get<eng::MovieClip>("dedoIzq"), rig->get<eng::MovieClip>("brazoIzq"),
                               *Game::PLAYER_L->skin, returnLeft_);
        Versus::keepThumbAlive(rig->get<eng::MovieClip>("dedoDer"), rig->get<eng::MovieClip>("brazoDer"),
                               *Game::PLAYER_R->skin, returnRight_);
    }
    // The flag keeps the buttons from being connected again on every frame after the intro has
    // ended.
    if (!_listenersAdded && _asset->currentFrame() >= _asset->totalFrames()) connectButtons();
    if (_regalo && _asset->currentFrame() == GIFT_FRAME) _regalo->start();
}

// _keys and _opciones run in parallel: entry i acts by its key and shows its translated text. Both
// are rebuilt together here, since the language may have changed and the multiplayer entry depends
// on two flags that can be set while the game runs.
void Menu::addOptions() {
    _keys = {"P1_VS_P2", "P1_VS_CPU", "MORE_THUMBS", "TOURNAMENT", "PEN_CHALLENGE",
             "MINI_GAME_1", "USELESS_BUTTON", "CREDITS"};
    if (Multiplayer::cheat1 && Multiplayer::cheat2) _keys.push_back("MULTIPLAYER");
    _keys.push_back("QUIT_GAME");
    _opciones.clear();
    for (auto& k : _keys) _opciones.push_back(StringManager::getInstance().getString(k));
    if (auto label = _asset->get<eng::TextField>("mainButton.label")) label->setText(_opciones.front());
}

void Menu::updateLanguague() {
    addOptions();
    if (auto promo = _asset->get<eng::MovieClip>("PromoButton")) captionPromo(*promo);
    // The carousel returns to the first entry, so the button acts on what it shows.
    _current = 0;
    // Index 0 is valid whatever the length of the rebuilt list; the lock and its text must then be
    // worked out again for that entry.
    checkConditions();
    showEntry();
}

void Menu::moveCarousel(bool right) {
    SFX::playSound("SFX_ButtonBloop");
    const int n = static_cast<int>(_keys.size());
    // Going left adds n - 1 instead of subtracting 1, because the remainder of a negative number
    // would be negative. With nine entries, left from 0 gives 8 % 9 = 8, the last one.
    _current = (_current + (right ? 1 : n - 1)) % n;
    checkConditions();
    showEntry();
    Efecto::jumpRememberScale(_asset->getDescendant("mainButton"));
    Efecto::jumpRememberScale(_asset->getDescendant(right ? "mainRight" : "mainLeft"));
}

void Menu::checkConditions() {
    // Back to the open look first, since the previous entry may have been locked; the checks below
    // move to frame 2 if this one is.
    if (auto button = _asset->get<eng::MovieClip>("mainButton")) button->gotoAndStop(1);
    const std::string& entry = currentKey();
    checkLockedButton(entry, "TOURNAMENT", TOURNAMENT_NEEDS);
    checkLockedButton(entry, "PEN_CHALLENGE", PEN_CHALLENGE_NEEDS);
    if (auto crown = _asset->getDescendant("leafCrown")) crown->setVisible(entry == "TOURNAMENT");
    if (auto cable = _asset->getDescendant("manos.dedoDer.cable")) cable->setVisible(entry == "P1_VS_CPU");
}

// Does nothing unless the entry shown is the one asked about and too few characters are unlocked.
// With 5 unlocked and 8 needed the text counts 3 more; with 7 it uses the wording for a single
// one. Frame 2 is more than a look: onMainButton reads it as the lock.
void Menu::checkLockedButton(const std::string& entry, const std::string& lockedEntry, int needed) {
    if (entry != lockedEntry) return;
    const int unlocked = SkinManager::getInstance().getUnlockedCount();
    if (unlocked >= needed) return;
    auto button = _asset->get<eng::MovieClip>("mainButton");
    if (!button) return;
    button->gotoAndStop(2);
    auto& strings = StringManager::getInstance();
    const int missing = needed - unlocked;
    if (auto label2 = button->get<eng::TextField>("label2"))
        label2->setText(missing == 1 ? strings.getString("UNLOCK_ONE_MORE")
                                     : replaceValue(strings.getString("UNLOCK_MORE"), missing));
}

void Menu::showEntry() {
    if (auto label = _asset->get<eng::TextField>("mainButton.label")) label->setText(_opciones[_current]);
}

void Menu::open(const std::string& screenClass, nlohmann::json params) {
    // An unregistered screen is reported on stderr and the player stays on the menu.
    if (!ScreenRegistry::has(screenClass)) {
        std::fprintf(stderr, "wrendle: the menu entry %s opens %s, which this build does not have yet\n",
                     currentKey().c_str(), screenClass.c_str());
        return;
    }
    goToScreen(screenClass, std::move(params));
}

void Menu::onMainButton() {
    const std::string& entry = currentKey();
    auto button = _asset->get<eng::MovieClip>("mainButton");
    // The lock is read from the button's frame as checkConditions left it, not counted again. Any
    // other code that moves this button off frame 1 would therefore close the tournament and
    // challenge entries. Without a button the entries count as open.
    const bool locked = button && button->currentFrame() != 1;
    auto self = std::static_pointer_cast<eng::Container>(shared_from_this());
    if (entry == "P1_VS_P2") open("Versus", {{"pvscpu", false}});
    else if (entry == "P1_VS_CPU") open("Versus", {{"pvscpu", true}});
    else if (entry == "MORE_THUMBS") open("Gallery");
    else if (entry == "TOURNAMENT") { if (!locked) open("CreateTournament"); }
    else if (entry == "PEN_CHALLENGE") { if (!locked) open("PenChallenge"); }
    else if (entry == "MINI_GAME_1") open("Flappy");
    else if (entry == "USELESS_BUTTON") Estadisticas::addTo("useless", 1);
    else if (entry == "CREDITS") open("Credits");
    else if (entry == "MULTIPLAYER") open("OnlineSelectCharacter");
    else if (entry == "QUIT_GAME") PauseManager::getInstance().togglePause(self, "quit");
}

// Shows the ad face until it has been tapped in this run, then a random face from LINK_FRAMES. The
// two social links drop out once their keys are in the store, so each pays its rings once.
void Menu::solvePromoButton() {
    auto promo = _asset->get<eng::MovieClip>("PromoButton");
    if (!promo) return;
    if (!AD_WATCHED) {
        promo->gotoAndStop("ad");
        Analytics::getInstance().logEvent("ADS", "MENU Button", "Show", 1);
        return;
    }
    auto& store = Tessal::getInstance();
    std::vector<std::string> frames;
    for (const char* f : LINK_FRAMES) {
        const std::string frame = f;
        if (frame == "facebook" && store.existSO("facebookLink")) continue;
        if (frame == "twitter" && store.existSO("twitterLink")) continue;
        frames.push_back(frame);
    }
    // The draw is scaled to the number of faces left: 0.5 with three of them picks index 1.
    promo->gotoAndStop(frames[static_cast<size_t>(eng::Random::next() * frames.size())]);
    // The caption depends on the face, so it comes after the frame is set.
    captionPromo(*promo);
}

void Menu::onPromoButton() {
    auto promo = _asset->get<eng::MovieClip>("PromoButton");
    if (!promo) return;
    // The label of the current frame is the button's state; it decides which action a tap takes.
    const std::string frame = promo->currentLabel();
    auto& store = Tessal::getInstance();
    if (frame == "ad") {
        Analytics::getInstance().logEvent("ADS", "MENU Button", "Clicked", 1);
        // Must be set before solvePromoButton below, which would otherwise choose the ad face
        // again. The 100 rings are added by the callback handed to the ad.
        AD_WATCHED = true;
        AdManager::getInstance().showFullScreenAd([] { RingManager::addRings(100); });
        solvePromoButton();
    } else if (frame == "facebook") {
        eng::Device::openURL(eng::Settings::text("linkSocialPage"));
        store.saveSO("facebookLink", true);
        awaitReturn(50);
    } else if (frame == "twitter") {
        eng::Device::openURL(eng::Settings::text("linkPostComposer"));
        store.saveSO("twitterLink", true);
        awaitReturn(50);
    } else if (frame == "tessal") {
        eng::Device::openURL(eng::Settings::text("linkDeveloperPage"));
        awaitReturn(0);
    } else if (frame == "rateus") {
        eng::Device::openURL(eng::Settings::text("linkStorePage"));
        awaitReturn(0);
    }
}

// Waits for the game to be left and then entered again before paying, in two steps: the first
// listener arms the second. With rings at 0 the return still picks a new promotion face. Both
// subscriptions belong to the menu, so destroying it ends the wait without payment.
void Menu::awaitReturn(int rings) {
    if (!Game::instance) return;
    std::weak_ptr<Menu> self = std::static_pointer_cast<Menu>(shared_from_this());
    leftSub_ = Game::instance->deactivated.connect([self, rings] {
        auto m = self.lock();
        if (!m || !Game::instance) return;
        m->backSub_ = Game::instance->activated.connect([self, rings] {
            auto m = self.lock();
            if (!m) return;
            // Ends the first step too, or leaving the game later would arm another payment.
            m->leftSub_.reset();
            if (rings > 0) RingManager::addRings(rings);
            m->solvePromoButton();
            // Last: dropping the subscription ends this very listener.
            m->backSub_.reset();
        });
    });
}

void Menu::onLogoTap() {
    ++_logoClickCount;
    // Compares for equality, so the effect comes on exactly one tap, the seventh unless the
    // settings say otherwise; later taps only count on. The multiplayer entry also needs the
    // second flag, and appears when addOptions next runs.
    if (_logoClickCount != eng::Settings::integer("logoTapCount", 7)) return;
    Efecto::jumpRememberScale(_asset->getDescendant("ThumbLogo"));
    Multiplayer::cheat1 = true;
}

// The listeners use the menu through a plain pointer, so they must not outlive it: destroy clears
// buttons_ for that reason.
void Menu::connectButtons() {
    _listenersAdded = true;
    // A part missing from the art is skipped without a listener.
    auto tap = [this](const std::string& part, std::function<void()> fn) {
        if (auto o = _asset->getDescendant(part))
            buttons_.push_back(o->on(eng::EventType::Tap, [fn = std::move(fn)](eng::Event&) { fn(); }));
    };
    auto self = std::static_pointer_cast<eng::Container>(shared_from_this());
    tap("mainButton", [this] { onMainButton(); });
    tap("mainLeft", [this] { moveCarousel(false); });
    tap("mainRight", [this] { moveCarousel(true); });
    // This listener holds a shared pointer to the menu that owns it, a cycle that lasts until
    // destroy clears buttons_.
    tap("settimgs", [self] { PauseManager::getInstance().togglePause(self, "options"); });
    tap("achievements", [] { Tessal::getInstance().showAchievements(); });
    tap("highscores", [] { Tessal::getInstance().showLeaderboard(eng::Settings::text("leaderboardFlappy")); });
    tap("statsBT", [this] { open("StatsScreen"); });
    tap("ThumbLogo", [this] { onLogoTap(); });
    tap("PromoButton", [this] { onPromoButton(); });
    for (int i = 0; i < 2; ++i) {
        const std::string side = i == 0 ? "Izq" : "Der";
        auto thumb = _asset->get<eng::MovieClip>("manos.dedo" + side);
        if (!thumb) continue;
        // Points at the member, so the hit below and update work on the same return frame.
        std::string* returnFrame = i == 0 ? &returnLeft_ : &returnRight_;
        // The thumbs react as soon as they are touched, not on a completed tap.
        buttons_.push_back(thumb->on(eng::EventType::TouchBegin, [this, i, returnFrame](eng::Event&) {
            auto rig = _asset->get<eng::Container>("manos");
            if (!rig) return;
            const std::string s = i == 0 ? "Izq" : "Der";
            auto t = rig->get<eng::MovieClip>("dedo" + s);
            Versus::hitThumb(t, *returnFrame, i == 0 ? "SFX_auch1" : "SFX_auch2");
            // Run at once after the hit, without waiting for the next update.
            Versus::keepThumbAlive(t, rig->get<eng::MovieClip>("brazo" + s),
                                   *(i == 0 ? Game::PLAYER_L : Game::PLAYER_R)->skin, *returnFrame);
        }));
    }
    // Reached once per menu, when the intro has ended.
    Notifications::getInstance().scheduleOneDayNotification();
}

void Menu::destroy() {
    // Listeners and any wait for the player's return go first, so nothing can call into the menu
    // while its art is taken down.
    buttons_.clear();
    leftSub_.reset();
    backSub_.reset();
    // Null when init has not run.
    if (_asset) {
        _asset->stop();
        removeChild(_asset.get());
    }
}

}  // namespace game
