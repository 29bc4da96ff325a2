#pragma once

#include <array>
#include <vector>

#include "engine/Container.h"
#include "engine/MovieClip.h"
#include "engine/Timer.h"

namespace game {

// Shown once per installation over the main menu: eight new characters, one of which
// the player picks for free. There is no way out but a pick.
class PromoNewCharacters : public eng::Container {
public:
    static constexpr int FIRST_ID = 77;
    static constexpr int COUNT = 8;
    static constexpr double ROTATION_SPEED = 1;
    static constexpr double CHOSEN_ROTATION_SPEED = 8;
    static constexpr double RETURN_MS = 3000;
    // The chosen thumb's scale at the centre, where its bounce comes to rest.
    static constexpr double CHOSEN_SCALE = 2.2;

    PromoNewCharacters();
    ~PromoNewCharacters() override;

    // The ids dealt to thumb1..thumb8.
    const std::array<int, COUNT>& ids() const { return ids_; }
    const eng::MovieClipPtr& asset() const { return _asset; }
    // The thumbnail that was picked, or -1.
    int chosen() const { return chosen_; }
    const char* typeName() const override { return "PromoNewCharacters"; }

    void onThumb(int index);

private:
    void onFrame();
    void onArrived();
    void backToMenu(bool restartMusic);

    eng::MovieClipPtr _asset;
    std::array<int, COUNT> ids_{};
    std::array<eng::MovieClipPtr, COUNT> thumbs_{};
    int chosen_ = -1;
    double rotationSpeed_ = ROTATION_SPEED;
    eng::TimerPtr timer_;
    std::vector<eng::Subscription> taps_;
    eng::Subscription addedSub_, frameSub_;
};

}  // namespace game
