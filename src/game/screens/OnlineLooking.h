#pragma once

#include "engine/MovieClip.h"
#include "game/shell/Screen.h"
#include "game/tournament/TPlayer.h"

namespace game {

// The online wait screen: the player on the left while the service pairs them, the
// opponent on the right once introduced, and the match one second later. No button:
// the back key returns to the main menu.
class OnlineLooking : public Screen {
public:
    // Parameter object {"player": PLAYER}, PLAYER as for the match.
    explicit OnlineLooking(const nlohmann::json& params = nullptr);
    std::string className() const override { return "OnlineLooking"; }
    void init() override;
    void destroy() override;

    // Acts only on an opponent with a name and a character the roster knows.
    void onOpponent();

    TPlayerPtr player, p1, p2;
    eng::MovieClipPtr _asset;
};

// Shows a character and a name on a portrait card, its cable hidden.
void dressThumbnail(const eng::MovieClipPtr& thumb, const TPlayer& who);

}  // namespace game
