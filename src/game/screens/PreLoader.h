#pragma once

#include "engine/MovieClip.h"
#include "game/shell/Screen.h"
#include "game/skins/Skin.h"

namespace game {

// The start-up animation: two random unlocked characters attack and dodge, then the
// maker's logo; it leads to the main menu.
class PreLoader : public Screen {
public:
    explicit PreLoader(const nlohmann::json& params = nullptr);
    std::string className() const override { return "PreLoader"; }
    void update() override;
    void destroy() override;

    eng::MovieClipPtr _asset;
    SkinPtr skin1, skin2;
};

}  // namespace game
