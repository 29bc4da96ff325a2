/*
 * Shows the credits and hides two extras behind repeated taps on the authors' thumbs. The left
 * thumb's count sets a multiplayer flag; the right one's reveals a text field kept off-screen
 * until then, whose edits are matched against two command words. The handlers live in four
 * subscriptions that stopListening drops together, and the ways out to the menu call it before
 * changing screen.
 */
#include "game/screens/Credits.h"

#include <algorithm>
#include <cctype>

#include "engine/ArtLibrary.h"
#include "engine/PerformanceOverlay.h"
#include "engine/Settings.h"
#include "engine/Stage.h"
#include "game/presentation/Efecto.h"
#include "game/progress/Estadisticas.h"
#include "game/progress/RingManager.h"
#include "game/services/Multiplayer.h"
#include "game/shell/StringManager.h"
#include "game/shell/Tessal.h"
#include "game/skins/SkinManager.h"

namespace game {

namespace {

// An author's thumb: their costume (bare until it is drawn), hand frame 1, no cable.
void dressAuthor(const eng::MovieClipPtr& asset, const std::string& side, const std::string& costume) {
    if (auto thumb = asset->get<eng::Container>("thumb" + side)) {
        if (auto hat = thumb->get<eng::MovieClip>("sombrero")) {
            hat->setVisible(hat->hasLabel(costume));
            hat->gotoAndStop(costume);
        }
        if (auto finger = thumb->get<eng::MovieClip>("dedo")) finger->gotoAndStop(1);
        if (auto cable = thumb->getDescendant("cable")) cable->setVisible(false);
    }
    if (auto arm = asset->get<eng::MovieClip>("arm" + side)) arm->gotoAndStop(1);
}

std::string upper(std::string s) {
    // Taking the character as unsigned matters: toupper is undefined for negative values, which a
    // plain char can hold for non-ASCII bytes.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

}  // namespace

// Builds the console field up front but leaves it invisible at (-100, -100); tapRightThumb is what
// shows it. The field therefore exists, and can be listened to, from init on.
Credits::Credits(const nlohmann::json& params) : Screen(params) {
    _asset = eng::ArtLibrary::instance().createClip("CreditsMC");
    if (!_asset) _asset = std::make_shared<eng::MovieClip>();

    eng::TextData console;
    console.editable = true;
    eng::TextStyle& st = console.style;
    st.font = "DejaVu Sans Mono";
    st.size = 18;
    st.bold = false;
    st.color = {0.17, 0.11, 0.07, 1};
    st.align = "left";
    st.width = 200;
    st.height = 30;
    st.background = eng::RGBA{1, 1, 1, 1};
    st.border = eng::RGBA{0.17, 0.11, 0.07, 1};
    _codigo = std::make_shared<eng::TextField>(console);
    _codigo->setName("codigo");
    _codigo->setPosition(-100, -100);
    _codigo->setVisible(false);
}

void Credits::init() {
    addChild(_asset);
    addChild(_codigo);
    dressAuthor(_asset, "Left", LEFT_COSTUME);
    dressAuthor(_asset, "Right", RIGHT_COSTUME);
    auto& strings = StringManager::getInstance();
    for (auto [part, id] : {std::pair{"art", "ART"}, {"code", "CODE"}, {"voiceActing", "VOICE_ACTING"}, {"design", "DESIGN"}})
        if (auto t = _asset->get<eng::TextField>(std::string("roll.list.") + part)) t->setText(strings.getString(id));

    std::weak_ptr<Credits> weak = std::static_pointer_cast<Credits>(shared_from_this());
    // Returns an empty subscription when the art lacks the control, so the members can be assigned
    // and reset in either case.
    auto tap = [&](const char* name, auto fn) {
        auto o = _asset->getDescendant(name);
        if (!o) return eng::Subscription{};
        return o->on(eng::EventType::Tap, [weak, fn](eng::Event&) {
            if (auto self = weak.lock()) fn(*self);
        });
    };
    leftTap_ = tap("thumbLeft", [](Credits& c) { c.tapLeftThumb(); });
    rightTap_ = tap("thumbRight", [](Credits& c) { c.tapRightThumb(); });
    backTap_ = tap("backBT", [](Credits& c) { c.onBackButton(); });
    consoleChange_ = _codigo->on(eng::EventType::Change, [weak](eng::Event&) {
        if (auto self = weak.lock()) self->onConsoleChange();
    });
}

void Credits::tapLeftThumb() {
    // Counts first and then compares for equality, so with the default of 5 the fifth tap fires
    // and later ones go past the number without effect.
    if (++_multCount != eng::Settings::integer("onlineThumbTapCount", 5)) return;
    Efecto::jumpRememberScale(_asset->getDescendant("logo"));
    Multiplayer::cheat2 = true;
}

void Credits::tapRightThumb() {
    // Compares before counting, unlike the left thumb: with the default of 10, ten taps pass and
    // the eleventh opens the console.
    if (_count == eng::Settings::integer("consoleTapCount", 10)) {
        // The console opens once per visit, as no later tap on the thumb is heard.
        rightTap_.reset();
        Efecto::fade(std::static_pointer_cast<eng::Container>(shared_from_this()), true, Efecto::WHITE, 0.5);
        _codigo->setVisible(true);
        if (auto* stage = getStage()) stage->setFocus(_codigo.get());
    }
    ++_count;
}

void Credits::onConsoleChange() {
    // Runs on each edit and matches the whole text, so a command works as soon as its last letter
    // is typed, in either case and without a confirming key.
    std::string word = upper(_codigo->getText());
    if (word == "PURGEX") {
        purge();
        // The handlers go before the change of screen, so that neither a further edit nor a tap on
        // back can ask for the menu a second time.
        stopListening();
        goToScreen("Menu");
    } else if (word == "GAUGE") {
        eng::PerformanceOverlay::Options opts;
        opts.width = 70;
        opts.scale = 2.5;
        opts.draggable = true;
        // The overlay is added to the stage and not to this screen, so destroy does not remove it
        // and it stays over the screens that follow.
        if (auto* stage = getStage()) stage->addChild(std::make_shared<eng::PerformanceOverlay>(opts));
    }
}

// Uses no member of the screen, which lets it be static and run without a Credits object.
void Credits::purge() {
    Tessal::getInstance().clearSO();
    SkinManager::getInstance().reset();
    RingManager::reset();
    Estadisticas::init();
}

void Credits::stopListening() {
    leftTap_.reset();
    rightTap_.reset();
    backTap_.reset();
    consoleChange_.reset();
}

void Credits::onBackButton() {
    stopListening();
    goToScreen("Menu");
}

void Credits::destroy() {
    // Repeats the call made on the way out, which is harmless because resetting an empty
    // subscription does nothing; it matters when the screen is left by another route.
    stopListening();
    // The focus is released while the field is still attached, before the stage loses it.
    if (auto* stage = getStage(); stage && stage->focus() == _codigo.get()) stage->setFocus(nullptr);
    removeChild(_codigo.get());
    removeChild(_asset.get());
}

}  // namespace game
