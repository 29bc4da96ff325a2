#include "game/screens/StatsScreen.h"

#include "engine/ArtLibrary.h"
#include "engine/TextField.h"
#include "engine/Value.h"
#include "game/progress/Estadisticas.h"
#include "game/progress/RingManager.h"
#include "game/screens/PreLoader.h"
#include "game/services/Social.h"
#include "game/shell/StringManager.h"
#include "game/shell/Tessal.h"
#include "game/skins/SkinManager.h"

namespace game {

StatsScreen::StatsScreen(const nlohmann::json& params) : Screen(params) {
    _asset = eng::ArtLibrary::instance().createClip("PlayerStatsMC");
    if (!_asset) _asset = std::make_shared<eng::MovieClip>();
    skin = SkinManager::getInstance().getRandomSkin(-1);
}

std::vector<std::pair<std::string, std::string>> StatsScreen::fields() {
    auto& roster = SkinManager::getInstance();
    auto& store = Tessal::getInstance();
    auto n = [](long long v) { return std::to_string(v); };
    return {
        {"txt_days", n(Estadisticas::days)},
        {"txt_useless", n(Estadisticas::useless)},
        {"txt_vswon", n(Estadisticas::wins)},
        {"txt_vs", n(static_cast<long long>(Estadisticas::wins) + Estadisticas::losses)},
        {"txt_vsperfect", n(Estadisticas::perfects)},
        // Every unlocked character at the flat price, the two defaults included, plus the balance.
        {"txt_ringsearned", n(static_cast<long long>(roster.getUnlockedCost()) + RingManager::getRings())},
        {"txt_characters", n(roster.getUnlockedCount())},
        {"txt_flaps", store.existSO("flappy") ? n(eng::toInt(store.loadSO("flappy"))) : std::string()},
    };
}

void StatsScreen::init() {
    addChild(_asset);
    if (skin) dressRigSide(*_asset, "Izq", *skin);
    if (auto thumb = _asset->get<eng::MovieClip>("dedoIzq")) {
        thumb->gotoAndPlay("LoopGana");
        if (auto face = thumb->get<eng::MovieClip>("caras")) face->gotoAndPlay("Canchero");
    }
    if (auto page = _asset->get<eng::MovieClip>("phone.game")) {
        page->gotoAndStop(2);
        for (const auto& [name, value] : fields())
            if (auto field = page->get<eng::TextField>(name)) field->setText(value);
        auto& strings = StringManager::getInstance();
        if (auto title = page->get<eng::TextField>("pageTitle")) strings.setLabel("STATS_TITLE", *title);
        for (auto [part, id] : {std::pair{"caption_days", "STAT_DAYS"}, {"caption_useless", "STAT_USELESS"},
                                {"caption_vswon", "STAT_VSWON"}, {"caption_vs", "STAT_VS"},
                                {"caption_vsperfect", "STAT_VSPERFECT"}, {"caption_ringsearned", "STAT_RINGSEARNED"},
                                {"caption_characters", "STAT_CHARACTERS"}, {"caption_flaps", "STAT_FLAPS"}})
            if (auto caption = page->get<eng::TextField>(part)) strings.setLabel(id, *caption);
    }
    std::weak_ptr<StatsScreen> weak = std::static_pointer_cast<StatsScreen>(shared_from_this());
    if (auto share = _asset->getDescendant("bt_share"))
        shareTap_ = share->on(eng::EventType::Tap, [weak](eng::Event&) {
            if (auto self = weak.lock()) self->onShare();
        });
    if (auto home = _asset->getDescendant("homeBT"))
        homeTap_ = home->on(eng::EventType::Tap, [weak](eng::Event&) {
            if (auto self = weak.lock()) self->onHome();
        });
}

void StatsScreen::destroy() {
    shareTap_.reset();
    homeTap_.reset();
}

void StatsScreen::onShare() {
    auto share = _asset->getDescendant("bt_share");
    // Hidden first, so that it stays out of the picture.
    if (share) share->setVisible(false);
    std::weak_ptr<eng::DisplayObject> button = share;
    Social::getInstance().shareScreenshot(*this, "", StringManager::getInstance().getString("SHARE_STATS"), [button] {
        if (auto b = button.lock()) b->setVisible(true);
    });
}

void StatsScreen::onHome() { goToScreen("Menu"); }

}  // namespace game
