/*
 * Lets the player pick a character and an online name, then passes both to the waiting screen. The
 * constructor builds the preview and the name field, loads or makes up a name, and calls nextGroup
 * so that a set and a skin are chosen before init connects the buttons. The group button replaces
 * the set, the arrows move through it, and both end in showSkin, which redraws the preview. start
 * stores the name and leaves with the current skin.
 */
#include "game/screens/OnlineSelectCharacter.h"

#include <cmath>

#include "engine/ArtLibrary.h"
#include "engine/Random.h"
#include "engine/Stage.h"
#include "game/levels/Level.h"
#include "game/presentation/Efecto.h"
#include "game/shell/StringManager.h"
#include "game/shell/Tessal.h"
#include "game/skins/SkinManager.h"
#include "game/tournament/Portrait.h"

namespace game {

namespace {
constexpr const char* NAME_KEY = "onlineName";
constexpr double NAME_SCALE = 2;
constexpr double NAME_TOP = -150;  // above the centre, on the vertical centre line
}  // namespace

OnlineSelectCharacter::OnlineSelectCharacter(const nlohmann::json& params) : Screen(params) {
    _asset = eng::ArtLibrary::instance().createClip("OnlineCharacterMC");
    if (!_asset) _asset = std::make_shared<eng::MovieClip>();
    addChild(_asset);
    StringManager::getInstance().setLabels(*_asset, {{"title", "ONLINE"}, {"btStart.caption", "START_TOURNAMENT"}});
    if (auto preview = _asset->get<eng::MovieClip>("preview")) {
        preview->gotoAndStop("normal");
        if (auto cable = preview->getDescendant("cable")) cable->setVisible(false);
        if (auto face = preview->get<eng::MovieClip>("caras")) face->gotoAndPlay("Idle");
    }

    eng::TextData data;
    data.style.size = 22;
    data.style.color = {0.17, 0.11, 0.07, 1};
    data.style.align = "left";
    data.style.width = 160;
    data.style.height = 27;
    data.editable = true;
    nameField = std::make_shared<eng::TextField>(data);
    nameField->setName("nameField");
    nameField->setScale(NAME_SCALE);
    nameField->setX(0);
    nameField->setY(NAME_TOP);
    auto& store = Tessal::getInstance();
    // A first visit finds nothing stored, so a guest name is made and saved at once, and the next
    // visit shows the same one. A draw of 0.5 gives 499.5, which rounds to Guest500.
    const eng::Value stored = store.loadSO(NAME_KEY);
    std::string name;
    if (eng::isAbsent(stored)) {
        name = "Guest" + std::to_string(static_cast<int>(std::lround(eng::Random::next() * 999)));
        store.saveSO(NAME_KEY, name);
    } else {
        name = eng::toText(stored);
    }
    nameField->setText(name);
    _asset->addChild(nameField);
    nextGroup();
}

void OnlineSelectCharacter::init() {
    // A button the artwork lacks is skipped; the subscriptions are kept in taps_ so that destroy
    // can end them together.
    auto tap = [this](const char* name, std::function<void()> fn) {
        if (auto o = _asset->getDescendant(name)) taps_.push_back(o->on(eng::EventType::Tap, [fn](eng::Event&) { fn(); }));
    };
    tap("btSet", [this] { nextGroup(); });
    tap("btNext", [this] { nextSkin(true); });
    tap("btPrev", [this] { nextSkin(false); });
    tap("btStart", [this] { start(); });
    tap("btHome", [this] { goToScreen("Menu"); });
    tap("nameField", [this] {
        if (auto* stage = getStage()) stage->setFocus(nameField.get());
    });
    if (auto* stage = getStage()) stage->setFocus(nameField.get());
}

void OnlineSelectCharacter::destroy() {
    taps_.clear();
    // Focus is given up only if the name field still holds it, so another part's focus is left
    // alone.
    if (auto* stage = getStage(); stage && stage->focus() == nameField.get()) stage->setFocus(nullptr);
}

void OnlineSelectCharacter::nextGroup() {
    auto& roster = SkinManager::getInstance();
    const int groups = SkinManager::groupCant;
    // Bounded: the all-groups set is never empty while any character is unlocked.
    for (int tries = 0; tries <= groups + 1; ++tries) {
        // Adding 2 before the remainder and taking 1 off after it keeps the index between -1 and
        // groups - 1. With 3 groups, the initial -2 gives -1, then 0, 1, 2, and 2 gives 4 % 4 - 1
        // = -1 again.
        index = (index + 2) % (groups + 1) - 1;
        set = roster.getAllSkins(index, true);
        if (!set.empty()) break;
    }
    skin = SkinManager::getRandomFromSet(set);
    if (auto label = _asset->get<eng::TextField>("btSet.label")) label->setText(roster.getGroupName(index));
    showSkin();
}

void OnlineSelectCharacter::nextSkin(bool forward) {
    if (set.empty()) return;
    skin = forward ? SkinManager::getNextFromSet(skin, set) : SkinManager::getPreviousFromSet(skin, set);
    if (auto bt = _asset->getDescendant(forward ? "btNext" : "btPrev")) Efecto::jumpRememberScale(bt);
    showSkin();
}

void OnlineSelectCharacter::showSkin() {
    auto preview = _asset->get<eng::MovieClip>("preview");
    // With no skin chosen the preview keeps what it last showed.
    if (!preview || !skin) return;
    Portrait::dress(preview, "", *skin, false);
    if (auto costume = preview->getDescendant("sombrero")) Efecto::jumpRememberScale(costume);
}

void OnlineSelectCharacter::start() {
    const std::string name = nameField->getText();
    Tessal::getInstance().saveSO(NAME_KEY, name);
    auto player = std::make_shared<TPlayer>(skin, name, false);
    // The match's own parameter builder writes the player and only its "p1" part is sent on, the
    // form that OnlineLooking reads back with Level::playerFromJson.
    goToScreen("OnlineLooking", {{"player", Level::paramsFor(player, nullptr)["p1"]}});
}

}  // namespace game
