#pragma once

#include <string>
#include <vector>

#include "engine/MovieClip.h"
#include "engine/TextField.h"
#include "game/skins/Skin.h"
#include "game/tournament/TPlayer.h"

namespace game {

// One side of the versus screen: the participant it edits and the parts it drives.
struct Side {
    TPlayerPtr tplayer;
    eng::MovieClipPtr dedo;
    eng::MovieClipPtr brazo;
    // The confirm button; both fields name the same button.
    eng::DisplayObjectPtr confirm, boton;
    eng::TextFieldPtr nombreLabel;
    eng::MovieClipPtr sel;
    eng::MovieClipPtr setGroup;
    eng::TextFieldPtr groupLabel;
    eng::DisplayObjectPtr next, prev;
    eng::MovieClipPtr toggleAi;
    bool isConfirmed = false;
    std::vector<SkinPtr> skinSet;
    int groupIndex = -2;
    // The face to show when the thumb falls back to idle.
    std::string returnFrame = "Idle";
};

}  // namespace game
