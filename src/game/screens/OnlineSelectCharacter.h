#pragma once

#include <vector>

#include "engine/MovieClip.h"
#include "engine/TextField.h"
#include "game/shell/Screen.h"
#include "game/skins/Skin.h"

namespace game {

// The online mode's character and name screen: a group button cycling through all
// groups and each group with an unlocked character, arrows through the set, the
// player's online name (kept in the store as "onlineName"), start and home.
class OnlineSelectCharacter : public Screen {
public:
    explicit OnlineSelectCharacter(const nlohmann::json& params = nullptr);
    std::string className() const override { return "OnlineSelectCharacter"; }
    void init() override;
    void destroy() override;

    // The group step: -1 (all groups), 0, 1, ..., the last group, -1 again, skipping
    // groups with nothing unlocked; picks a random member of the new set.
    void nextGroup();
    void nextSkin(bool forward);
    void start();

    int index = -2;
    SkinPtr skin;
    std::vector<SkinPtr> set;
    eng::MovieClipPtr _asset;
    eng::TextFieldPtr nameField;

private:
    void showSkin();
    std::vector<eng::Subscription> taps_;
};

}  // namespace game
