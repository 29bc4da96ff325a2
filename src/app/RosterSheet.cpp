/*
 * Walks the skin groups, dresses a fresh thumb clip for each skin and collects the clips as
 * captioned cells, then has them drawn into one picture. Each cell needs its own clip, because
 * drawing happens only after the loop.
 */
#include "app/RosterSheet.h"

#include <vector>

#include "engine/ArtLibrary.h"
#include "engine/ContactSheet.h"
#include "engine/MovieClip.h"
#include "game/skins/SkinManager.h"

namespace app {

namespace {

// Cells big enough that a thumb stands about as tall as in a match.
constexpr int kArtSide = 250;

}  // namespace

bool writeRosterSheet(eng::Renderer& r, const std::string& pngPath, std::string& error) {
    auto& skins = game::SkinManager::getInstance();
    std::vector<eng::SheetCell> cells;
    for (int group = 0; group < game::SkinManager::groupCant; ++group) {
        // Indexes in a group must run from 0 without gaps: the first missing one ends the group.
        for (int i = 0; skins.skinExist(i, group); ++i) {
            game::SkinPtr skin = skins.getSkin(i, group);
            auto thumb = eng::ArtLibrary::instance().createClip("PersonajeMC");
            // Gives up before anything is written, so a failure here leaves no partial sheet.
            if (!thumb) {
                error = "the art has no PersonajeMC";
                return false;
            }
            thumb->gotoAndStop("Idle");
            if (auto costume = thumb->get<eng::MovieClip>("sombrero")) costume->gotoAndStop(skin->frame);
            if (auto finger = thumb->get<eng::MovieClip>("dedo")) finger->gotoAndStop(skin->handFrame);
            if (auto cable = thumb->getDescendant("cable")) cable->setVisible(false);
            cells.push_back({thumb, std::to_string(skin->id) + " " + skin->name});
        }
    }
    return eng::writeSheet(r, cells, pngPath, error, kArtSide);
}

}  // namespace app
