/*
 * Runs a modal popup placed beside its target in the target's parent, with the target frozen and
 * zoomed while it is up. Opening prepares the art, the frame and the buttons, then zoomTarget()
 * and open() start the tweens. Closing goes through close(), whose dimming tween ends in
 * endClosing() and runs what afterFade_ holds. The pause flag stays true until finishClose(), so a
 * filled afterFade_ is what tells a closing popup from an open one. The list of stopped clips is
 * shared by the whole program, not held by the popup.
 */
#include "game/popups/PauseManager.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "engine/ArtLibrary.h"
#include "engine/Device.h"
#include "engine/Random.h"
#include "engine/TextField.h"
#include "game/presentation/Music.h"
#include "game/presentation/SFX.h"
#include "game/presentation/Voice.h"
#include "game/shell/Game.h"
#include "game/shell/Screen.h"
#include "game/shell/StringManager.h"
#include "game/shell/Utils.h"

namespace game {

namespace {

std::shared_ptr<PauseManager>& instance() {
    static std::shared_ptr<PauseManager> p;
    return p;
}

// Weak: a screen that goes away with its clips stopped must not be kept alive here.
std::vector<std::weak_ptr<eng::MovieClip>>& stoppedClips() {
    static std::vector<std::weak_ptr<eng::MovieClip>> v;
    return v;
}

constexpr double ZOOM = 1.5;
constexpr double MAX_TILT = 30;
constexpr double OPEN_S = 1;
constexpr double CLOSE_TARGET_S = 0.5;
constexpr double CLOSE_POPUP_S = 0.2;
// The longest closing time, because the end of this fade ends the closing. A longer zoom or fold
// would still be running after pause is cleared.
constexpr double CLOSE_DIM_S = 1;
constexpr double FOLDED_X = 0.5, FOLDED_Y = 0.01;

eng::Tween::Options elastic() {
    eng::Tween::Options o;
    o.ease = eng::Ease::ElasticOut;
    return o;
}

std::string upper(std::string s) {
    // The cast matters: std::toupper is undefined for a negative char other than EOF.
    for (auto& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

PauseManager& PauseManager::getInstance() {
    auto& p = instance();
    if (!p) p = std::make_shared<PauseManager>();
    return *p;
}

PauseManager::PauseManager() {
    // The dimming layer: wide enough to cover any screen shape around the canvas centre.
    bottom_ = eng::Shape::rectangle(-1000, -1000, 2000, 2000, eng::RGBA{0, 0, 0, 0.5});
    addChild(bottom_);
    // The manager may be taken before the art is loaded; the popup is then built when
    // it first opens.
    if (eng::ArtLibrary::instance().has("PopupMC")) ensurePopup();
}

PauseManager::~PauseManager() { killTweens(); }

void PauseManager::resetForTests() {
    if (auto& p = instance()) {
        // Tweens and buttons hold a bare this, so they go first. The popup must also leave its
        // parent, whose reference would keep it alive after the reset.
        p->killTweens();
        p->disconnectButtons();
        p->forget();
        p->removeFromParent();
        p.reset();
    }
    stoppedClips().clear();
}

void PauseManager::ensurePopup() {
    if (top_ && top_->getArtClass() == "PopupMC") return;
    auto clip = eng::ArtLibrary::instance().createClip("PopupMC");
    if (!clip) {
        // Without its art the popup still freezes and dims; the back key gets out.
        if (!top_) {
            std::fprintf(stderr, "wrendle: no art PopupMC\n");
            top_ = std::make_shared<eng::MovieClip>();
            addChild(top_);
        }
        return;
    }
    if (top_) removeChild(top_.get());
    top_ = clip;
    top_->stop();
    addChild(top_);
}

// --- opening and closing -------------------------------------------------------------

void PauseManager::togglePause(const eng::ContainerPtr& target, const std::string& frame,
                               std::function<void()> callBack) {
    if (pause) {
        // A toggle during a closing fade restarts the fade; what was due after it
        // (a question's answer) stays due.
        auto due = std::move(afterFade_);
        // Nothing was due, so the popup was fully open and this is an ordinary close.
        if (!due) due = [this] { finishClose(); };
        close(std::move(due));
        // Taken out first: the callback may open the popup again.
        auto cb = std::move(_callback);
        _callback = nullptr;
        if (cb) cb();
        return;
    }
    if (!target) return;
    ensurePopup();
    if (!frame.empty()) {
        showFrame(frame);
        wireFrame(frame);
    }
    // The last closing faded the popup to alpha 0, and animateIn() restores only its scale.
    top_->setAlpha(1);
    _callback = std::move(callBack);
    _callbackYes = _callbackNo = nullptr;
    target_ = target;
    zoomTarget();
    open(target);
}

void PauseManager::showQuestionPopUp(const eng::ContainerPtr& target, const std::string& question,
                                     std::function<void()> callbackYes, std::function<void()> callbackNo) {
    // A popup still closing ends now, so that the question is not lost; one open is
    // left alone, and the question not asked.
    if (pause && afterFade_) endClosingNow();
    // Tested after the forced end, because the answer that just ran may have opened a popup of its
    // own.
    if (pause || !target) return;
    ensurePopup();
    target_ = target;
    zoomTarget();
    _callback = nullptr;
    _callbackYes = std::move(callbackYes);
    _callbackNo = std::move(callbackNo);
    showFrame("quit");
    // The question borrows the quit frame but not its wiring, where yes would quit the program.
    // ClosePopUpArea stays unconnected, so only yes or no answers.
    disconnectButtons();
    if (auto field = top_->get<eng::TextField>("popupQuestion")) Utils::setLabel(question, *field);
    auto answer = [this](bool yes) {
        // The chosen operation waits in afterFade_ for the end of the fade. It is moved out and
        // both slots are emptied before finishClose(), and it runs last, so it finds pause false
        // and can ask another question.
        close([this, yes] {
            auto op = yes ? std::move(_callbackYes) : std::move(_callbackNo);
            _callbackYes = _callbackNo = nullptr;
            finishClose();
            if (op) op();
        });
    };
    connect("yes", [answer] { answer(true); });
    connect("no", [answer] { answer(false); });
    top_->setAlpha(1);
    open(target);
}

void PauseManager::zoomTarget() {
    // Draws from 0 to 1 spread evenly over -30 to 30: a draw of 0.75 gives -30 + 60 * 0.75 = 15.
    double angle = -MAX_TILT + 2 * MAX_TILT * eng::Random::next();
    tweens_.push_back(
        eng::Tween::to(target_, OPEN_S, {{"scaleX", ZOOM}, {"scaleY", ZOOM}, {"rotation", angle}}, elastic()));
}

void PauseManager::open(const eng::ContainerPtr& target) {
    // Emptied before stopAll() fills it, or closing would also resume clips left over from an
    // earlier popup.
    stoppedClips().clear();
    stopAll(target);
    pause = true;
    if (auto* parent = target->getParent())
        parent->addChild(std::static_pointer_cast<PauseManager>(shared_from_this()));
    // A screen replaced under an open popup (the back key in a match) must not leave
    // the next screen paused.
    targetRemoved_ = target->on(eng::EventType::Removed, [this](eng::Event& e) {
        // Removed events of other objects are ignored. When the target itself goes there is no
        // fade: the callbacks are dropped unrun, and finishClose() discards whatever waited in
        // afterFade_.
        if (e.target != target_.get()) return;
        killTweens();
        disconnectButtons();
        _callback = _callbackYes = _callbackNo = nullptr;
        finishClose();
    });
    animateIn();
}

void PauseManager::animateIn() {
    bottom_->setAlpha(0);
    // The layer is black at half opacity, so alpha 1 here still lets half of the screen's light
    // through.
    tweens_.push_back(eng::Tween::to(bottom_, OPEN_S, {{"alpha", 1}}));
    top_->setScaleX(FOLDED_X);
    top_->setScaleY(FOLDED_Y);
    tweens_.push_back(eng::Tween::to(top_, OPEN_S, {{"scaleX", 1}, {"scaleY", 1}}, elastic()));
}

// Starts the closing and returns at once; the clips play again from the first moment while pause
// stays true. The opening tweens are killed before the new ones start, since both drive the same
// properties. A second call restarts the fade from the current alpha and takes another full
// second.
void PauseManager::close(std::function<void()> afterFade) {
    playAll();
    disconnectButtons();
    killTweens();
    if (target_) tweens_.push_back(eng::Tween::to(target_, CLOSE_TARGET_S, {{"scaleX", 1}, {"scaleY", 1}, {"rotation", 0}}));
    tweens_.push_back(
        eng::Tween::to(top_, CLOSE_POPUP_S, {{"scaleX", FOLDED_X}, {"scaleY", FOLDED_Y}, {"alpha", 0}}));
    afterFade_ = std::move(afterFade);
    eng::Tween::Options o;
    o.onComplete = [this] { endClosing(); };
    tweens_.push_back(eng::Tween::to(bottom_, CLOSE_DIM_S, {{"alpha", 0}}, std::move(o)));
}

void PauseManager::endClosing() {
    // Taken out first: what runs may open the popup again.
    auto done = std::move(afterFade_);
    afterFade_ = nullptr;
    if (done) done();
}

void PauseManager::endClosingNow() {
    // Killed before the final values are written, so that no tween moves them again. endClosing()
    // comes last because what it runs may open a new popup, which must start from the settled
    // state.
    killTweens();
    if (target_) {
        target_->setScale(1);
        target_->setRotation(0);
    }
    top_->setScaleX(FOLDED_X);
    top_->setScaleY(FOLDED_Y);
    top_->setAlpha(0);
    bottom_->setAlpha(0);
    endClosing();
}

void PauseManager::finishClose() {
    pause = false;
    removeFromParent();
    forget();
}

// Drops the links to the target without touching the callbacks; the answer lambda has already
// moved its operation out by the time this runs.
void PauseManager::forget() {
    targetRemoved_.reset();
    target_.reset();
    afterFade_ = nullptr;
}

void PauseManager::killTweens() {
    for (auto& t : tweens_)
        if (t) t->kill();
    tweens_.clear();
}

// --- frames and buttons --------------------------------------------------------------

void PauseManager::showFrame(const std::string& frame) {
    // Kept for refreshToggles(), since the vibration switch has a different name on the options
    // frame.
    frame_ = frame;
    top_->gotoAndStop(frame);
}

void PauseManager::connect(const std::string& part, std::function<void()> fn) {
    auto button = top_->getDescendant(part);
    // A part missing from the art just leaves that button out.
    if (!button) return;
    buttons_.push_back(button->on(eng::EventType::Tap, [fn = std::move(fn)](eng::Event&) { fn(); }));
}

void PauseManager::disconnectButtons() { buttons_.clear(); }

// Expects showFrame() to have run, because the parts are looked up on the frame now showing. The
// old handlers go first, so a tap never runs twice; an unknown frame name ends with no buttons.
void PauseManager::wireFrame(const std::string& frame) {
    disconnectButtons();
    // The popup is open whenever a button is tapped, so this takes the closing branch and the
    // target passed is not used.
    auto resume = [this] { togglePause(target_); };
    if (frame == "pause") {
        if (auto field = top_->get<eng::TextField>("popupTitle"))
            StringManager::getInstance().setLabel("PAUSE", *field);
        refreshToggles();
        connect("yes", resume);
        connect("ClosePopUpArea", resume);
        // The kept callback runs inside togglePause(), before the screen changes. If the change
        // removes the target, the Removed handler cuts the fade short.
        connect("homeBT", [this] {
            togglePause(target_);
            if (Game::instance) Game::instance->goToScreen("Menu");
        });
        connect("vibration", [this] { onVibration("vibration"); });
        connect("toggleSFX", [this] { onSFX(); });
        connect("toggleVoiceCommentaries", [this] { onVoices(); });
        connect("toggleMusic", [this] { onMusic(); });
    } else if (frame == "options") {
        refreshLanguage();
        refreshToggles();
        connect("yes", resume);
        connect("ClosePopUpArea", resume);
        connect("language", [this] { onLanguage(); });
        connect("toggleVibration", [this] { onVibration("toggleVibration"); });
        connect("toggleSFX", [this] { onSFX(); });
        connect("toggleVoiceCommentaries", [this] { onVoices(); });
        connect("toggleMusic", [this] { onMusic(); });
    } else if (frame == "quit") {
        if (auto field = top_->get<eng::TextField>("popupQuestion"))
            StringManager::getInstance().setLabel("QUIT_QUESTION", *field);
        connect("yes", [] { eng::Device::quit(); });
        connect("no", resume);
        connect("ClosePopUpArea", resume);
    }
}

// --- switches ------------------------------------------------------------------------

void PauseManager::setToggle(const std::string& part, bool secondFrame) {
    if (auto toggle = top_->get<eng::MovieClip>(part)) toggle->gotoAndStop(secondFrame ? 2 : 1);
}

void PauseManager::refreshToggles() {
    Voice::getInstance();  // loads the stored flag on first use
    setToggle(frame_ == "options" ? "toggleVibration" : "vibration", !Game::VIBRATION);
    setToggle("toggleSFX", SFX::muteSFX);
    setToggle("toggleVoiceCommentaries", Voice::muteVoices);
    setToggle("toggleMusic", Music::muteMusic);
}

void PauseManager::onMusic() {
    Music::toggleMute();
    setToggle("toggleMusic", Music::muteMusic);
}

void PauseManager::onSFX() {
    SFX::toggleMute();
    setToggle("toggleSFX", SFX::muteSFX);
}

void PauseManager::onVoices() {
    // He says he is leaving, or that he is back, before the new state applies.
    Voice::getInstance().switchCommentaries();
    setToggle("toggleVoiceCommentaries", Voice::muteVoices);
}

void PauseManager::onVibration(const std::string& part) {
    // Not stored: vibration is on again at every start.
    Game::VIBRATION = !Game::VIBRATION;
    setToggle(part, !Game::VIBRATION);
}

// With the codes A, B, C, "b" gives C, C wraps to A and an unknown code gives A. An empty list
// returns the current code unchanged.
std::string PauseManager::nextLanguage(const std::string& current) {
    const auto& codes = StringManager::languagues;
    if (codes.empty()) return current;
    auto it = std::find(codes.begin(), codes.end(), upper(current));
    // An unknown code counts as the one just before the first.
    if (it == codes.end() || ++it == codes.end()) return codes.front();
    // The test above has already moved the iterator on, and only after checking that the code was
    // found.
    return *it;
}

eng::TextFieldPtr PauseManager::languageText(const std::string& name) const {
    // Inside the language button, or beside it on the frame.
    if (auto field = top_->get<eng::TextField>("language." + name)) return field;
    return top_->get<eng::TextField>(name);
}

void PauseManager::refreshLanguage() {
    if (auto label = languageText("label")) Utils::setLabel(upper(Game::LANGUAGE), *label);
    if (auto field = languageText("txt_SelectedLanguage")) StringManager::getInstance().setLabel("LANGUAGE", *field);
    if (auto field = top_->get<eng::TextField>("popupTitle")) StringManager::getInstance().setLabel("OPTIONS", *field);
}

void PauseManager::onLanguage() {
    std::string code = nextLanguage(Game::LANGUAGE);
    StringManager::getInstance().changeLanguage(code);
    // The strings are switched first, so the screen rereads its texts in the new language. A
    // target that is not a Screen is passed over, and only the popup's labels are refreshed.
    if (auto* screen = dynamic_cast<Screen*>(target_.get())) screen->updateLanguague();
    refreshLanguage();
}

// --- freezing what is under the popup -----------------------------------------------

void PauseManager::stopAll(const eng::ContainerPtr& container) {
    if (!container) return;
    if (auto clip = std::dynamic_pointer_cast<eng::MovieClip>(container)) {
        // Faces are stopped for good: they pick a new look by themselves later.
        if (clip->isPlaying() && clip->getArtClass() != "CarasMC") stoppedClips().push_back(clip);
        clip->stop();
    }
    // A copy, so the loop does not depend on the container's own list staying unchanged.
    auto kids = container->children();
    for (auto& child : kids) {
        auto sub = std::dynamic_pointer_cast<eng::Container>(child);
        if (!sub) continue;
        if (sub->numChildren() > 0)
            stopAll(sub);
        else if (auto clip = std::dynamic_pointer_cast<eng::MovieClip>(sub))
            clip->stop();
    }
}

void PauseManager::playAll() {
    // Clips destroyed meanwhile are skipped. The list is not emptied here, so a repeated call
    // plays the same clips again.
    auto clips = stoppedClips();
    for (auto& weak : clips)
        if (auto clip = weak.lock()) clip->play();
}

void PauseManager::forgetStopped() { stoppedClips().clear(); }

size_t PauseManager::stoppedCount() { return stoppedClips().size(); }

}  // namespace game
