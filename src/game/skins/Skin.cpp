/*
 * Poses one side of a two-thumb rig by finding its clips by name and stopping them on the skin's
 * frames; a clip that is absent is passed over.
 */
#include "game/skins/Skin.h"

#include "engine/MovieClip.h"

namespace game {

void dressRigSide(eng::Container& rig, const std::string& side, const Skin& skin) {
    auto thumb = rig.get<eng::Container>("dedo" + side);
    if (!thumb) return;
    if (auto costume = thumb->get<eng::MovieClip>("sombrero")) costume->gotoAndStop(skin.frame);
    if (auto finger = thumb->get<eng::MovieClip>("dedo")) finger->gotoAndStop(skin.handFrame);
    if (auto arm = rig.get<eng::MovieClip>("brazo" + side)) arm->gotoAndStop(skin.handFrame);
    if (auto cable = thumb->getDescendant("cable")) cable->setVisible(false);
}

}  // namespace game
