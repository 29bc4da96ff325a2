#pragma once

#include <vector>

#include "engine/Events.h"
#include "engine/MovieClip.h"
#include "engine/TextField.h"
#include "game/shell/Screen.h"
#include "game/skins/Skin.h"
#include "game/tournament/TPlayer.h"

namespace game {

// The set-up of a tournament: eight slots, each empty (filled by the computer at the
// start) or holding a person or a computer player with a character and perhaps a typed
// name; an editor for the selected slot; start draws the bracket.
class CreateTournament : public Screen {
public:
    static constexpr int SLOTS = 8;
    static constexpr double EDITOR_X = -222;

    explicit CreateTournament(const nlohmann::json& params = nullptr);
    std::string className() const override { return "CreateTournament"; }
    void init() override;
    void destroy() override;

    // Selects slot k, creating its participant when it is empty.
    void updateSelection(int k);
    // The group button: the next filter with unlocked characters, and a character of it.
    void stepGroup();
    // The arrows: the next (or previous) character of the filter.
    void nextSkin(bool forward);
    void toggleAI();
    // The add and remove buttons.
    void addOther();
    void removeSelected();
    // Fills the empty slots with computer players, shuffles and opens the bracket.
    void start();

    // A character not shown by a slot set up before the start.
    SkinPtr getRandomUnusedSkin() const;
    bool alreadySelected(const Skin& skin) const;
    bool isWhitened(int k) const;
    int emptySlots() const;

    std::vector<TPlayerPtr> _players;  // null: an empty slot
    std::vector<eng::MovieClipPtr> _playersInfos;
    int _selected = 0;
    int groupIndex = -2;
    std::vector<SkinPtr> skinSet;
    eng::MovieClipPtr _asset;
    bool addShown = true, removeShown = true;  // what the two buttons were last asked to be

private:
    void setEmptyLook(int k);
    void updateSkin();
    void onNameChanged();
    void onNameFocus();
    void updateButtons();
    eng::TextFieldPtr nameField() const;
    eng::MovieClipPtr editorThumb() const;

    std::vector<eng::Subscription> subs_;
};

}  // namespace game
