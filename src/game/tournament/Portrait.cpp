/*
 * Sets a tournament thumbnail to a character, an unfilled seat or a still picture by looking up
 * named children of the art and skipping those it lacks.
 */
#include "game/tournament/Portrait.h"

#include "engine/TextField.h"

namespace game {

void Portrait::dress(const eng::MovieClipPtr& thumb, const std::string& label, const Skin& skin, bool ai) {
    if (!thumb) return;
    // The look is chosen before the parts are looked up, so the lookups run on the frame that will
    // be shown.
    if (!label.empty()) thumb->gotoAndStop(label);
    if (auto costume = thumb->get<eng::MovieClip>("sombrero")) {
        // A costume not drawn yet shows the bare thumb rather than another's costume.
        costume->setVisible(costume->hasLabel(skin.frame));
        costume->gotoAndStop(skin.frame);
    }
    // Undoes what empty hides, so a thumb can be reused once its seat is filled.
    for (const char* part : {"dedo", "caras"})
        if (auto o = thumb->getDescendant(part)) o->setVisible(true);
    if (auto finger = thumb->get<eng::MovieClip>("dedo")) finger->gotoAndStop(skin.handFrame);
    // Set both ways, so a thumb that passes from a computer player to a person loses its wire.
    if (auto wire = thumb->getDescendant("cable")) wire->setVisible(ai);
}

void Portrait::empty(const eng::MovieClipPtr& thumb) {
    if (!thumb) return;
    for (const char* part : {"dedo", "caras", "sombrero", "cable"})
        if (auto o = thumb->getDescendant(part)) o->setVisible(false);
}

void Portrait::stopAll(const eng::ContainerPtr& root) {
    if (!root) return;
    // The root is stopped too when it is a clip itself; plain containers are only walked through.
    if (auto clip = std::dynamic_pointer_cast<eng::MovieClip>(root)) clip->stop();
    for (auto& child : root->children())
        if (auto c = std::dynamic_pointer_cast<eng::Container>(child)) stopAll(c);
}

void Portrait::setText(const eng::ContainerPtr& root, const std::string& path, const std::string& text) {
    if (!root) return;
    if (auto t = root->get<eng::TextField>(path)) t->setText(text);
}

}  // namespace game
