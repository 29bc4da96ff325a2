/*
 * Lets the player fill the slots of a tournament and then starts it. _players and _playersInfos
 * run in parallel, one entry a slot, with a null player where the slot is still empty; _selected
 * is the slot the preview edits. A tap on a slot leads to updateSelection, which creates a missing
 * participant and redraws slot and preview, while the controls for skin, name and AI change the
 * selected one. start fills the empty slots with random AI characters, settles the names and
 * passes the shuffled players on as JSON.
 */
#include "game/screens/CreateTournament.h"

#include <algorithm>
#include <cmath>

#include "engine/ArtLibrary.h"
#include "engine/Random.h"
#include "engine/Stage.h"
#include "engine/Tween.h"
#include "game/presentation/Efecto.h"
#include "game/shell/StringManager.h"
#include "game/skins/SkinManager.h"
#include "game/tournament/Portrait.h"
#include "game/tournament/Tournament.h"

namespace game {

namespace {

// The rest scales of the art's buttons, which the show pop returns to.

// The portrait alone is whitened, so that the slot's name stays readable.
void whiten(const eng::MovieClipPtr& slot, bool on) {
    auto o = slot->getDescendant("thumbnail");
    if (!o) return;
    auto& c = o->colorTransform();
    // An offset of 255 pushes red, green and blue to full whatever the picture holds, and 0 gives
    // its own colours back. isWhitened reads the red offset to tell the two states apart, so both
    // have to change together.
    c.ro = c.go = c.bo = on ? 255 : 0;
}

}  // namespace

CreateTournament::CreateTournament(const nlohmann::json& params) : Screen(params), _players(SLOTS) {
    _asset = eng::ArtLibrary::instance().createClip("CreateTournamentMC");
    // An empty clip stands in for missing art, and the loop below does the same for a slot, so
    // _playersInfos holds SLOTS non-null entries that the other methods index without a check.
    if (!_asset) _asset = std::make_shared<eng::MovieClip>();
    for (int k = 0; k < SLOTS; ++k) {
        auto slot = _asset->get<eng::MovieClip>("p" + std::to_string(k + 1));
        if (!slot) {
            slot = std::make_shared<eng::MovieClip>();
            _asset->addChild(slot);
        }
        _playersInfos.push_back(slot);
    }
}

eng::TextFieldPtr CreateTournament::nameField() const { return _asset->get<eng::TextField>("preview.playerName"); }
eng::MovieClipPtr CreateTournament::editorThumb() const { return _asset->get<eng::MovieClip>("preview.thumb"); }

void CreateTournament::init() {
    addChild(_asset);
    auto& strings = StringManager::getInstance();
    auto& roster = SkinManager::getInstance();
    Portrait::setText(_asset, "title", strings.getString("TOURNAMENT"));
    Portrait::setText(_asset, "startBT.label", strings.getString("START_TOURNAMENT"));
    Portrait::setText(_asset, "addOther.label", strings.getString("ADD_OTHER"));
    if (auto first = roster.getSkinById(0)) Portrait::dress(editorThumb(), "normal", *first, false);

    // The handlers hold the screen weakly: it owns _asset, and a strong pointer kept among its
    // children would close a circle that is never freed. shared_from_this needs a shared_ptr
    // already owning the screen, so this cannot move into the constructor.
    std::weak_ptr<CreateTournament> weak = std::static_pointer_cast<CreateTournament>(shared_from_this());
    auto on = [&](const std::string& name, eng::EventType type, std::function<void(CreateTournament&)> fn) {
        if (auto o = _asset->getDescendant(name))
            subs_.push_back(o->on(type, [weak, fn](eng::Event&) {
                if (auto self = weak.lock()) fn(*self);
            }));
    };
    for (int k = 0; k < SLOTS; ++k) {
        setEmptyLook(k);
        on("p" + std::to_string(k + 1), eng::EventType::Tap, [k](CreateTournament& s) { s.updateSelection(k); });
    }
    on("preview.skinSet", eng::EventType::Tap, [](CreateTournament& s) { s.stepGroup(); });
    on("preview.dedoLeftNext", eng::EventType::Tap, [](CreateTournament& s) { s.nextSkin(true); });
    on("preview.dedoLeftPrev", eng::EventType::Tap, [](CreateTournament& s) { s.nextSkin(false); });
    on("preview.toggleAI", eng::EventType::Tap, [](CreateTournament& s) { s.toggleAI(); });
    on("preview.playerName", eng::EventType::Change, [](CreateTournament& s) { s.onNameChanged(); });
    on("preview.playerName", eng::EventType::FocusIn, [](CreateTournament& s) { s.onNameFocus(); });
    on("addOther", eng::EventType::Tap, [](CreateTournament& s) { s.addOther(); });
    on("removeBT", eng::EventType::Tap, [](CreateTournament& s) { s.removeSelected(); });
    on("startBT", eng::EventType::Tap, [](CreateTournament& s) { s.start(); });
    on("homeBT", eng::EventType::Tap, [](CreateTournament& s) { s.goToScreen("Menu"); });
    // Runs after the slots have their empty look: it turns the first one into a participant, so
    // the screen opens with one.
    updateSelection(0);
}

void CreateTournament::destroy() {
    // If the name field holds the focus, it is released before the screen goes, so that the stage
    // is not left pointing at it.
    if (auto* stage = getStage(); stage && stage->focus() == nameField().get()) stage->setFocus(nullptr);
    subs_.clear();
}

// Changes the look alone; clearing _players is up to the caller. The first skin is put on just for
// its outline, which whiten then turns into a blank figure.
void CreateTournament::setEmptyLook(int k) {
    auto& slot = _playersInfos[static_cast<size_t>(k)];
    auto thumb = slot->get<eng::MovieClip>("thumbnail");
    if (auto first = SkinManager::getInstance().getSkinById(0)) Portrait::dress(thumb, "normal", *first, false);
    Portrait::stopAll(slot);
    whiten(slot, true);
    Portrait::setText(slot, "playerName", StringManager::getInstance().getString("RANDOM_AI"));
    if (auto focus = slot->getDescendant("playerFocused")) focus->setVisible(false);
}

bool CreateTournament::isWhitened(int k) const {
    auto thumb = _playersInfos[static_cast<size_t>(k)]->getDescendant("thumbnail");
    return thumb && thumb->colorTransform().ro >= 255;
}

int CreateTournament::emptySlots() const {
    return static_cast<int>(std::count(_players.begin(), _players.end(), nullptr));
}

void CreateTournament::updateSelection(int k) {
    if (k < 0 || k >= SLOTS) return;
    _selected = k;
    if (auto preview = _asset->getDescendant("preview")) {
        // After a quick second tap two tweens would otherwise pull at the same preview. The move
        // has two parts: out to x -600 and squeezed in 0.1, then back to EDITOR_X at scale 1 in
        // 0.2.
        eng::Tween::killTweensOf(preview.get());
        eng::Tween::Options out;
        std::weak_ptr<eng::DisplayObject> weak = preview;
        out.onComplete = [weak] {
            auto p = weak.lock();
            if (!p) return;
            eng::Tween::Options back;
            back.ease = eng::Ease::BackOut;
            eng::Tween::to(p, 0.2, {{"x", EDITOR_X}, {"scaleX", 1}, {"scaleY", 1}}, back);
        };
        eng::Tween::to(preview, 0.1, {{"x", -600}, {"scaleX", 0.3}, {"scaleY", 1.5}}, out);
    }
    for (auto& slot : _playersInfos) {
        if (auto focus = slot->getDescendant("playerFocused")) focus->setVisible(false);
        if (auto thumb = slot->get<eng::MovieClip>("thumbnail")) thumb->gotoAndStop("normal");
    }
    auto& player = _players[static_cast<size_t>(k)];
    // _selected has to be k by now, as stepGroup works on the selected slot and gives the new
    // participant its skin; the code below reads that skin without a check.
    if (!player) {
        player = std::make_shared<TPlayer>();
        stepGroup();
    }
    const Skin& skin = *player->skin;
    if (auto group = _asset->get<eng::MovieClip>("preview.skinSet")) group->gotoAndStop(skin.group + 1);
    // An empty name shows the skin's name in its place without storing it, so the label can follow
    // later changes of skin.
    const std::string& shown = player->name.empty() ? skin.name : player->name;
    if (auto field = nameField()) field->setText(shown);
    auto& slot = _playersInfos[static_cast<size_t>(k)];
    Portrait::setText(slot, "playerName", shown);
    Portrait::dress(editorThumb(), "", skin, player->ai);
    if (auto toggle = _asset->get<eng::MovieClip>("preview.toggleAI")) toggle->gotoAndStop(player->ai ? 2 : 1);
    Portrait::stopAll(slot);
    if (auto focus = slot->getDescendant("playerFocused")) focus->setVisible(true);
    Portrait::dress(slot->get<eng::MovieClip>("thumbnail"), "seleccionado", skin, player->ai);
    whiten(slot, false);
    updateButtons();
}

void CreateTournament::updateButtons() {
    int e = emptySlots();
    // Acts just on a change, so that a button already in place does not pop again. If the button
    // is missing, the flag stays as it was.
    auto flip = [](bool& shown, bool want, const eng::DisplayObjectPtr& bt) {
        if (shown == want || !bt) return;
        shown = want;
        eng::Point rest = Efecto::restScale(bt);
        if (want) Efecto::show(bt, rest.x, rest.y);
        else Efecto::hide(bt);
    };
    flip(addShown, e != 0, _asset->getDescendant("addOther"));
    // With SLOTS - 1 empty slots one participant is left, and the remove button goes, so that the
    // last one cannot be taken out with it.
    flip(removeShown, e != SLOTS - 1, _asset->getDescendant("removeBT"));
}

void CreateTournament::stepGroup() {
    auto& roster = SkinManager::getInstance();
    skinSet.clear();
    // At most one full turn: the whole roster always holds the two default characters.
    for (int tries = 0; tries <= SkinManager::groupCant && skinSet.empty(); ++tries) {
        // Goes round from -1 through 0 to groupCant - 1 and back. With groupCant 5, index 4 gives
        // 6 % 6 - 1 = -1, and the -2 set by addOther gives 0 % 6 - 1 = -1, the start of the round.
        groupIndex = (groupIndex + 2) % (SkinManager::groupCant + 1) - 1;
        skinSet = roster.getAllSkins(groupIndex, true);
    }
    auto& player = _players[static_cast<size_t>(_selected)];
    if (!player || skinSet.empty()) return;
    auto i = static_cast<size_t>(std::floor(eng::Random::next() * static_cast<double>(skinSet.size())));
    // min guards the top end: with five skins a draw of 0.5 gives index 2, while a draw that
    // reached 1 would give 5, one past the end.
    player->skin = skinSet[std::min(i, skinSet.size() - 1)];
    Portrait::setText(_asset, "preview.skinSet.labelLeft", roster.getGroupName(groupIndex));
    updateSkin();
}

void CreateTournament::updateSkin() {
    auto& player = _players[static_cast<size_t>(_selected)];
    if (!player || !player->skin) return;
    const Skin& skin = *player->skin;
    auto& slot = _playersInfos[static_cast<size_t>(_selected)];
    if (player->name.empty()) {
        Portrait::setText(slot, "playerName", skin.name);
        if (auto field = nameField()) field->setText(skin.name);
    }
    Portrait::dress(editorThumb(), "", skin, player->ai);
    Portrait::dress(slot->get<eng::MovieClip>("thumbnail"), "", skin, player->ai);
    // The costume stands scaled inside the portrait: it bounces back to that scale.
    if (auto costume = _asset->getDescendant("preview.thumb.sombrero")) Efecto::jumpRememberScale(costume);
}

void CreateTournament::nextSkin(bool forward) {
    auto& player = _players[static_cast<size_t>(_selected)];
    if (!player || skinSet.empty()) return;
    // A character from another filter is not in the set: stepping starts from its edge.
    player->skin = forward ? SkinManager::getNextFromSet(player->skin, skinSet)
                           : SkinManager::getPreviousFromSet(player->skin, skinSet);
    updateSkin();
    if (auto arrow = _asset->getDescendant(forward ? "preview.dedoLeftNext" : "preview.dedoLeftPrev"))
        Efecto::jumpRememberScale(arrow);
    Portrait::stopAll(_playersInfos[static_cast<size_t>(_selected)]);
}

void CreateTournament::toggleAI() {
    auto& player = _players[static_cast<size_t>(_selected)];
    if (!player) return;
    player->ai = !player->ai;
    if (auto toggle = _asset->get<eng::MovieClip>("preview.toggleAI")) {
        Efecto::jumpRememberScale(toggle);
        toggle->gotoAndStop(player->ai ? 2 : 1);
    }
    for (const auto& wire : {_asset->getDescendant("preview.thumb.cable"),
                             _playersInfos[static_cast<size_t>(_selected)]->getDescendant("thumbnail.cable")})
        if (wire) wire->setVisible(player->ai);
}

void CreateTournament::onNameChanged() {
    auto& player = _players[static_cast<size_t>(_selected)];
    auto field = nameField();
    if (!player || !field) return;
    player->name = field->getText();
    Portrait::setText(_playersInfos[static_cast<size_t>(_selected)], "playerName", player->name);
}

void CreateTournament::onNameFocus() {
    auto& player = _players[static_cast<size_t>(_selected)];
    // Clears the skin's name that stands in for a missing one, so typing starts in a blank field.
    if (player && player->name.empty())
        if (auto field = nameField()) field->setText("");
}

void CreateTournament::addOther() {
    // Set before updateSelection, whose stepGroup then starts at -1 and not at the group after the
    // current one. With no free slot the last slot is selected.
    groupIndex = -2;
    auto it = std::find(_players.begin(), _players.end(), nullptr);
    updateSelection(it == _players.end() ? SLOTS - 1 : static_cast<int>(it - _players.begin()));
}

void CreateTournament::removeSelected() {
    _players[static_cast<size_t>(_selected)] = nullptr;
    setEmptyLook(_selected);
    int next = 0;
    // Finds the highest slot still taken: with 0, 2 and 5 filled, removing 5 selects 2. If none is
    // left, next stays 0 and updateSelection creates a new participant there, so the screen keeps
    // at least one.
    for (int k = SLOTS - 1; k > 0; --k)
        if (_players[static_cast<size_t>(k)]) {
            next = k;
            break;
        }
    updateSelection(next);
}

bool CreateTournament::alreadySelected(const Skin& skin) const {
    // Only slots set up before the start are not whitened, and each shows its own
    // participant's costume.
    for (int k = 0; k < SLOTS; ++k) {
        const auto& p = _players[static_cast<size_t>(k)];
        if (!isWhitened(k) && p && p->skin && p->skin->frame == skin.frame) return true;
    }
    return false;
}

SkinPtr CreateTournament::getRandomUnusedSkin() const {
    auto& roster = SkinManager::getInstance();
    SkinPtr skin;
    // The menu opens the set-up with eight unlocked characters and at most seven are
    // taken; the bound keeps a roster emptied by hand from spinning forever.
    for (int tries = 0; tries < 10000; ++tries) {
        // A null skin ends the search at once, and after the last try the latest draw is returned
        // even if it is taken.
        skin = roster.getRandomSkin(-1);
        if (!skin || !alreadySelected(*skin)) break;
    }
    return skin;
}

void CreateTournament::start() {
    for (int k = 0; k < SLOTS; ++k) {
        auto& player = _players[static_cast<size_t>(k)];
        if (player) continue;
        player = std::make_shared<TPlayer>(getRandomUnusedSkin(), "", true);
        auto& slot = _playersInfos[static_cast<size_t>(k)];
        Portrait::setText(slot, "playerName", player->skin->name);
        Portrait::dress(slot->get<eng::MovieClip>("thumbnail"), "", *player->skin, true);
    }
    for (int k = 0; k < SLOTS; ++k) {
        auto& player = _players[static_cast<size_t>(k)];
        // The slot's label is read here, not name alone: it holds the typed text or the skin's
        // name shown in its place, so a participant whose name was never typed gets the skin's
        // name.
        auto text = _playersInfos[static_cast<size_t>(k)]->get<eng::TextField>("playerName");
        // A name typed and wiped again counts as none.
        if (text && !text->getText().empty()) player->name = text->getText();
        else if (player->name.empty()) player->name = player->skin->name;
    }
    Tournament t;
    t.players = Tournament::shuffle(_players);
    goToScreen("TableTournament", t.toJson());
}

}  // namespace game
