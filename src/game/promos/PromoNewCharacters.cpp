/*
 * Deals eight characters at random to the thumbnails and lets the player keep one. The first tap
 * goes to onThumb, which unlocks the character, moves its thumbnail to the centre and starts the
 * return timer; onArrived celebrates when the move is done. The timer or a second tap on the same
 * thumbnail then calls backToMenu. chosen_ steers all this: it leaves -1 once and is not set
 * again.
 */
#include "game/promos/PromoNewCharacters.h"

#include <algorithm>
#include <string>

#include "engine/ArtLibrary.h"
#include "engine/Random.h"
#include "engine/Stage.h"
#include "engine/TextField.h"
#include "engine/Tween.h"
#include "game/presentation/Efecto.h"
#include "game/presentation/Music.h"
#include "game/presentation/SFX.h"
#include "game/services/Analytics.h"
#include "game/shell/Game.h"
#include "game/shell/StringManager.h"
#include "game/shell/Tessal.h"
#include "game/shell/Utils.h"
#include "game/skins/SkinManager.h"

namespace game {

PromoNewCharacters::PromoNewCharacters() {
    setName("promoNewCharacters");
    // Saved on construction, not on the pick, so the promo counts as shown even if the game is
    // closed before a choice.
    Tessal::getInstance().saveSO("PromoNewCharacters", true);
    _asset = eng::ArtLibrary::instance().createClip("PromoSkinSetMC");
    // An empty clip stands in for missing art, so the lookups below find nothing instead of going
    // through a null pointer.
    if (!_asset) _asset = std::make_shared<eng::MovieClip>();
    addChild(_asset);

    std::vector<int> ids;
    for (int i = 0; i < COUNT; ++i) ids.push_back(FIRST_ID + i);
    // Each draw decides one swap at random: a uniform shuffle.
    for (int i = COUNT - 1; i > 0; --i)
        std::swap(ids[i], ids[static_cast<size_t>(eng::Random::next() * (i + 1))]);
    std::copy(ids.begin(), ids.end(), ids_.begin());

    auto& strings = StringManager::getInstance();
    if (auto t = _asset->get<eng::TextField>("title")) t->setText(strings.getString("PROMO_NC_TITLE"));
    if (auto t = _asset->get<eng::TextField>("subtitle")) t->setText(strings.getString("PROMO_NC_SUBTITLE"));

    auto& roster = SkinManager::getInstance();
    for (int i = 0; i < COUNT; ++i) {
        auto thumb = _asset->get<eng::MovieClip>("thumb" + std::to_string(i + 1));
        thumbs_[i] = thumb;
        // A missing thumbnail leaves a null slot and gets no tap handler, so the id dealt to it
        // cannot be picked.
        if (!thumb) continue;
        thumb->gotoAndStop("normal");
        if (auto cable = thumb->getDescendant("cable")) cable->setVisible(false);
        if (auto skin = roster.getSkinById(ids_[i])) {
            if (auto costume = thumb->get<eng::MovieClip>("sombrero")) costume->gotoAndStop(skin->frame);
            if (auto finger = thumb->get<eng::MovieClip>("dedo")) finger->gotoAndStop(skin->handFrame);
        }
        if (auto face = thumb->get<eng::MovieClip>("caras"))
            face->gotoAndPlay(Utils::choose<const char*>(
                {"Idle", "Idle", "SeAburre", "MiraAdelante", "Canchero", "SePreocupa", "Ataca2"}));
        taps_.push_back(thumb->on(eng::EventType::Tap, [this, i](eng::Event&) { onThumb(i); }));
    }
    // The target check lets through only the screen's own arrival, not that of a child; the active
    // subscription prevents a second fanfare and a doubled rotation.
    addedSub_ = on(eng::EventType::Added, [this](eng::Event& e) {
        if (e.target != this || frameSub_.active()) return;
        SFX::playSound("SFX_trompetas");
        if (auto* stage = getStage()) frameSub_ = stage->enterFrame.connect([this] { onFrame(); });
    });
}

PromoNewCharacters::~PromoNewCharacters() {
    // The timer's callback holds a bare pointer to this screen, so it must not fire after
    // destruction.
    if (timer_) timer_->stop();
}

void PromoNewCharacters::onFrame() {
    for (const char* g : {"glow1", "glow2"})
        if (auto glow = _asset->getDescendant(g)) glow->setRotation(glow->getRotation() + rotationSpeed_);
}

void PromoNewCharacters::onThumb(int index) {
    if (chosen_ >= 0) {
        // A second tap on the chosen one leaves at once.
        if (index == chosen_) backToMenu(false);
        return;
    }
    chosen_ = index;
    if (auto sub = _asset->getDescendant("subtitle")) sub->setVisible(false);
    for (int i = 0; i < COUNT; ++i) {
        if (i == index || !thumbs_[i]) continue;
        thumbs_[i]->setTouchEnabled(false);
        Efecto::hide(thumbs_[i]);
    }
    const int id = ids_[index];
    auto& roster = SkinManager::getInstance();
    roster.forceUnlock(id);
    auto skin = roster.getSkinById(id);
    Analytics::getInstance().logEvent("Promo New Characters", "Select character", skin ? skin->name : "", 0);
    auto thumb = thumbs_[index];
    if (thumb) {
        auto& parent = *thumb->getParent();
        // Moved to the last child index so that it is drawn over its siblings while it grows.
        parent.setChildIndex(thumb.get(), parent.numChildren() - 1);
        eng::Tween::Options opts;
        // The tween may outlast the screen, so its callback checks a weak reference before using
        // the bare pointer.
        std::weak_ptr<eng::DisplayObject> self = shared_from_this();
        opts.onComplete = [this, self] {
            if (self.lock()) onArrived();
        };
        eng::Tween::to(thumb, 0.5, {{"x", 0}, {"y", 40}, {"scaleX", CHOSEN_SCALE}, {"scaleY", CHOSEN_SCALE}}, std::move(opts));
    }
    // Counts from the tap, not from the arrival, so the move to the centre uses up part of
    // RETURN_MS.
    timer_ = eng::Timer::create(RETURN_MS, 1, [this] { backToMenu(true); });
    timer_->start();
}

// Runs only from the tween that onThumb starts on an existing thumbnail, so chosen_ is a valid
// index and the thumbnail is not null.
void PromoNewCharacters::onArrived() {
    rotationSpeed_ = CHOSEN_ROTATION_SPEED;
    auto thumb = thumbs_[chosen_];
    Efecto::jump(thumb, CHOSEN_SCALE);
    if (auto face = thumb->get<eng::MovieClip>("caras")) face->gotoAndPlay("Gana1");
    SFX::playSound("SFX_sparkling");
}

void PromoNewCharacters::backToMenu(bool restartMusic) {
    // Stopped first, so leaving by a second tap is not followed by another change of screen when
    // the time is up.
    if (timer_) timer_->stop();
    if (restartMusic) Music::playLoop();
    if (Game::instance) Game::instance->goToScreen("Menu");
}

}  // namespace game
