#pragma once

#include "engine/Events.h"
#include "engine/MovieClip.h"
#include "game/popups/OnlineMessage.h"
#include "game/shell/Screen.h"
#include "game/tournament/TPlayer.h"

namespace game {

// The online wait screen: the player on the left while the service pairs them, the
// opponent on the right once introduced, and the match one second later. When the
// service cannot be reached or turns the player away, a card says so with Retry and
// Back (to the character screen). The back key returns to the main menu. Leaving,
// other than into the match, closes the client's connections; so does going to the
// background, shown on return as a lost connection.
class OnlineLooking : public Screen {
public:
    // Parameter object {"player": PLAYER}, PLAYER as for the match.
    explicit OnlineLooking(const nlohmann::json& params = nullptr);
    std::string className() const override { return "OnlineLooking"; }
    void init() override;
    void update() override;
    void destroy() override;
    void onBackButton() override;

    // Acts only on an opponent with a name and a character the roster knows.
    void onOpponent();

    TPlayerPtr player, p1, p2;
    eng::MovieClipPtr _asset;
    OnlineMessage message;

private:
    void look();
    // What the waiting line and the card show for the client's status.
    void showStatus();
    std::string shown_;
    bool handedOn_ = false;  // the match screen has the connection
    eng::Subscription deactivated_;
};

// Shows a character and a name on a portrait card, its cable hidden.
void dressThumbnail(const eng::MovieClipPtr& thumb, const TPlayer& who);

}  // namespace game
