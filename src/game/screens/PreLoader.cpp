/*
 * Plays the start-up clip with two different random characters on its hands, starts the jingle at
 * frame 31 and opens the menu when the last frame is reached.
 */
#include "game/screens/PreLoader.h"

#include "engine/ArtLibrary.h"
#include "game/presentation/Music.h"
#include "game/skins/SkinManager.h"

namespace game {

PreLoader::PreLoader(const nlohmann::json& params) : Screen(params) {
    _asset = eng::ArtLibrary::instance().createClip("LoaderMC");
    if (!_asset) _asset = std::make_shared<eng::MovieClip>();
    addChild(_asset);
    auto& skins = SkinManager::getInstance();
    skin1 = skins.getRandomSkin(-1);
    // Draws again until the ids differ, so the loop ends only if the roster can offer two
    // characters.
    do {
        skin2 = skins.getRandomSkin(-1);
    } while (skin2->id == skin1->id);
    if (auto rig = _asset->get<eng::Container>("manos")) {
        dressRigSide(*rig, "Izq", *skin1);
        dressRigSide(*rig, "Der", *skin2);
    }
}

void PreLoader::update() {
    if (_asset->currentFrame() == 31) Music::playJingle();
    if (_asset->currentFrame() >= _asset->totalFrames()) goToScreen("Menu");
}

void PreLoader::destroy() {
    _asset->stop();
    removeChild(_asset.get());
}

}  // namespace game
