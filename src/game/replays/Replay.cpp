/*
 * Replays a match by running the ordinary Level with the recorded players and seed, and handing it
 * the recorded inputs and online updates at their frame numbers. The file is loaded and checked
 * before the Level base is built; init then installs the recorded announcer and hooks the stage's
 * frameStart, from which onFrameStart drives playback. finishReplay compares the outcome with the
 * recorded one and reports on the bar. A refused file leaves file_ empty: the screen still opens,
 * but with just the bar and the reason. destroy restores the shared state that playback changed:
 * announcer, pause popup and app speed.
 */
#include "game/replays/Replay.h"

#include <cstdio>

#include "engine/App.h"
#include "engine/ArtLibrary.h"
#include "engine/Stage.h"
#include "engine/TextField.h"
#include "game/levels/InputManager.h"
#include "game/levels/states/GamePlay.h"
#include "game/popups/PauseManager.h"
#include "game/presentation/Voice.h"
#include "game/replays/ReplayRecorder.h"
#include "game/replays/Replays.h"
#include "game/services/ShareNotice.h"
#include "game/shell/StringManager.h"
#include "game/skins/SkinManager.h"
#include "rules/Rounds.h"

namespace game {

using nlohmann::json;

namespace {

// Assigns muteVoices directly instead of calling Voice::setMute, which would also save the
// recorded setting as the viewer's own.
void installAnnouncer(const ReplayFile::Announcer& a) {
    auto& v = Voice::getInstance();
    Voice::muteVoices = a.muted;
    v.seFue = a.away;
    v.opciones = a.nags;
    v.bags["general"].left = a.general;
}

}  // namespace

Replay::Loaded Replay::load(const json& params) {
    Loaded l;
    l.params = params;
    const std::string file = params.is_object() && params.contains("file") && params["file"].is_string()
                                 ? params["file"].get<std::string>()
                                 : "";
    if (file.empty()) l.why = "no file was given";
    else l.file = Replays::load(file, l.why);
    // A character this game lacks would be replaced: a different match.
    if (l.file)
        for (const auto* p : {&l.file->p1, &l.file->p2})
            if (!SkinManager::getInstance().getSkinById(p->skin)) {
                l.why = "it has a character this game does not have (id " + std::to_string(p->skin) + ")";
                // The loop's pointers lead into the file dropped here, so the loop must end at
                // once.
                l.file.reset();
                break;
            }
    if (!l.file) std::fprintf(stderr, "wrendle: cannot play the replay %s: %s\n", file.c_str(), l.why.c_str());
    return l;
}

json Replay::matchParams(const Loaded& l) {
    // The Level base is constructed even for a refused replay, so it needs an object here too.
    if (!l.file) return json::object();
    return {{"p1", ReplayFile::toJson(l.file->p1)}, {"p2", ReplayFile::toJson(l.file->p2)}, {"seed", std::to_string(l.file->seed)}};
}

Replay::Replay(const json& params) : Replay(load(params)) {}

// The base is initialised before the members, so matchParams still sees the whole of l before its
// parts are moved out.
Replay::Replay(Loaded l)
    : Level(matchParams(l)), file_(std::move(l.file)), replayParams_(std::move(l.params)), refusal_(std::move(l.why)) {}

Replay::~Replay() = default;

void Replay::init() {
    if (file_) {
        // Taken before the recorded announcer replaces it, and both before Level::init, so the
        // match begins with the recorded state and destroy has the viewer's to put back.
        viewerAnnouncer_ = ReplayRecorder::announcerNow();
        announcerTaken_ = true;
        installAnnouncer(file_->announcer);
        Level::init();
        _input->live = false;
        if (auto* stage = getStage()) frameSub_ = stage->frameStart.connect([this] { onFrameStart(); });
        // A recorded pause opens the popup over the match; the controls stay in
        // reach.
        auto& popup = PauseManager::getInstance();
        popup.setTouchEnabled(false);
        popup.setChildrenTouchEnabled(false);
        // The bar's pause holds the replay; the match's own would only look live.
        if (auto bt = _asset->getDescendant("hud.btBack")) bt->setVisible(false);
    }
    // Comes after Level::init, which puts the bar above children added there, and before the
    // refusal is shown, since say needs the bar and buildBar blanks its message.
    buildBar();
    if (!refusal_.empty()) say(StringManager::getInstance().getString("REPLAY_REFUSED") + " " + refusal_);
}

void Replay::update() {
    if (!file_) return;
    // A match left before its end stops where it was left.
    if (ended_ && !file_->result.finished) return;
    Level::update();
}

void Replay::destroy() {
    // The frame handler holds a bare pointer to this replay, so it is cut off before anything is
    // taken down.
    frameSub_.reset();
    taps_.clear();
    // The speed belongs to the whole app; a replay left while paused or skipping would otherwise
    // pass it on to the next screen.
    eng::App::setSpeed(1);
    auto& popup = PauseManager::getInstance();
    popup.setTouchEnabled(true);
    popup.setChildrenTouchEnabled(true);
    if (announcerTaken_) {
        // Must be compared before installAnnouncer overwrites muteVoices.
        const bool switched = Voice::muteVoices != viewerAnnouncer_.muted;
        installAnnouncer(viewerAnnouncer_);
        if (switched) Voice::setMute(viewerAnnouncer_.muted);  // the recorded switch wrote the store
    }
    if (file_) Level::destroy();
}

void Replay::onFrameStart() {
    if (ended_) return;
    // With 100 recorded frames, the calls that find frame_ at 0 to 99 play and the next one ends
    // here with frame_ at 100, the count finishReplay expects. A finished match should instead end
    // itself through endMatch during frame 100, so it is cut off only above that.
    if (!file_->result.finished && frame_ >= file_->frames) {
        finishReplay(false);
        return;
    }
    // A finished match that runs past its recorded end is not the recorded one.
    if (frame_ > file_->frames) {
        finishReplay(false);
        return;
    }
    while (next_ < file_->inputs.size() && file_->inputs[next_].frame == frame_) feed(file_->inputs[next_++]);
    // Inputs are matched before this step and updates after it: when frame_ is 5, inputs stamped 5
    // are fed, then updates stamped 6 are delivered. Both lists must be in frame order, as an
    // entry whose frame has passed would block those behind it.
    ++frame_;
    // The service's updates came in after the frame began, as these do now (the
    // network is read next).
    const auto& updates = file_->updates;
    // ended_ is tested each time round because deliver itself can finish the replay.
    while (!ended_ && nextUpdate_ < updates.size() && updates[nextUpdate_].frame == frame_)
        deliver(updates[nextUpdate_++]);
}

void Replay::deliver(const ReplayFile::Update& u) {
    // Only the running exchange took updates; one that finds none is not this match.
    auto* play = dynamic_cast<GamePlay*>(_currentState.get());
    if (!play) {
        finishReplay(false);
        return;
    }
    play->clientSide = file_->side;
    play->onlineUpdate(u.letter, u.health1, u.health2, u.strength1, u.strength2);
}

void Replay::feed(const ReplayFile::Input& in) {
    using C = ReplayFile::Code;
    // In InputManager::feed the first flag picks the left side and the second says pressed.
    switch (in.code) {
        case C::LeftDown: _input->feed(true, true); break;
        case C::LeftUp: _input->feed(true, false); break;
        case C::RightDown: _input->feed(false, true); break;
        case C::RightUp: _input->feed(false, false); break;
        case C::Pause: startPause(); break;
        case C::Resume:
            // togglePause works both ways, so without this test a Resume outside a pause would
            // open one.
            if (PauseManager::getInstance().pause)
                PauseManager::getInstance().togglePause(std::static_pointer_cast<eng::Container>(shared_from_this()));
            break;
        case C::Announcer: Voice::getInstance().switchCommentaries(); break;
    }
}

void Replay::endMatch() { finishReplay(true); }

void Replay::finishReplay(bool matchFinished) {
    // The first ending counts; a later call cannot alter the verdict or the message.
    if (ended_) return;
    ended_ = true;
    skipping_ = false;
    paused_ = false;
    speed_ = 1;
    applySpeed();
    const ReplayFile::Result reached{matchFinished, cantLeft, cantRight, healthLeft, healthRight};
    // The kind of ending, the frame and the result must all agree: the same score reached at frame
    // 899 instead of 900 is still a mismatch.
    if (matchFinished != file_->result.finished || frame_ != file_->frames || !(reached == file_->result)) {
        refusal_ = "the match it plays ends otherwise than the recorded one";
        std::fprintf(stderr,
                     "wrendle: the replay does not play as it was recorded: %s at "
                     "frame %u (%d-%d), recorded %s at frame %u (%d-%d)\n",
                     matchFinished ? "over" : "not over", frame_, cantLeft, cantRight,
                     file_->result.finished ? "over" : "left", file_->frames, file_->result.cantLeft,
                     file_->result.cantRight);
        say(StringManager::getInstance().getString("REPLAY_MISMATCH"));
    } else {
        say(StringManager::getInstance().getString("REPLAY_END"));
    }
    refreshBar();
}

// Pause outranks skipping, and skipping outranks the chosen speed. Pausing at double speed gives
// 0, and resuming gives 2 again because speed_ was left alone.
void Replay::applySpeed() { eng::App::setSpeed(paused_ ? 0 : skipping_ ? SKIP_SPEED : speed_); }

void Replay::share() {
    if (!file_) return;
    const eng::ShareOutcome outcome = Replays::share(*file_);
    if (!outcome.saved) std::fprintf(stderr, "share: not saved: %s\n", outcome.error.c_str());
    ShareNotice::show(outcome, nullptr, "REPLAY_SHARED");
}

void Replay::togglePause() {
    if (ended_ || !file_) return;
    paused_ = !paused_;
    applySpeed();
    refreshBar();
}

void Replay::toggleSpeed() {
    if (ended_ || !file_) return;
    // While paused or skipping, this changes the stored choice and the button, but not the speed
    // the app runs at.
    speed_ = speed_ == 1 ? 2 : 1;
    applySpeed();
    refreshBar();
}

void Replay::skipToEnd() {
    if (ended_ || !file_) return;
    // Skipping does not jump: the match runs through the same frames at SKIP_SPEED, so the inputs
    // are still fed and the ending is still checked. finishReplay clears the flag.
    skipping_ = true;
    paused_ = false;
    applySpeed();
}

void Replay::back() {
    eng::App::setSpeed(1);
    const json& p = replayParams_;
    // Menu is the fallback when the parameters name no screen to return to, or name it with
    // something other than a string.
    std::string to = "Menu";
    json backParams = nullptr;
    if (p.is_object() && p.contains("back") && p["back"].is_string()) to = p["back"].get<std::string>();
    if (p.is_object() && p.contains("backParams")) backParams = p["backParams"];
    goToScreen(to, backParams);
}

void Replay::onBackButton() { back(); }

void Replay::say(const std::string& message) {
    // Without a bar the message is dropped; an empty one hides the field.
    if (auto field = bar_ ? bar_->get<eng::TextField>("message") : nullptr) {
        field->setText(message);
        field->setVisible(!message.empty());
    }
}

void Replay::buildBar() {
    bar_ = eng::ArtLibrary::instance().createClip("ReplayBarMC");
    if (!bar_) {
        std::fprintf(stderr, "wrendle: the art has no ReplayBarMC\n");
        return;
    }
    bar_->setName("replayBar");
    addChild(bar_);
    StringManager::getInstance().setLabels(*bar_, {{"badge.label", "REPLAY"}});
    say("");
    // The handlers hold the replay weakly, so the buttons it owns do not keep it alive in turn.
    // The lock in the handler keeps it in existence during the call, which may leave the screen.
    // shared_from_this also means the bar cannot be built in the constructor.
    std::weak_ptr<Replay> weak = std::static_pointer_cast<Replay>(shared_from_this());
    auto on = [&](const char* part, void (Replay::*handler)()) {
        if (auto bt = bar_->getDescendant(part))
            taps_.push_back(bt->on(eng::EventType::Tap, [weak, handler](eng::Event&) {
                if (auto self = weak.lock()) ((*self).*handler)();
            }));
    };
    on("shareBT", &Replay::share);
    on("pauseBT", &Replay::togglePause);
    on("speedBT", &Replay::toggleSpeed);
    on("skipBT", &Replay::skipToEnd);
    on("backBT", &Replay::back);
    refreshBar();
}

void Replay::refreshBar() {
    if (!bar_) return;
    // The pause button shows what a tap will do, while the speed button shows the speed now
    // chosen.
    if (auto bt = bar_->get<eng::MovieClip>("pauseBT")) bt->gotoAndStop(paused_ ? "play" : "pause");
    if (auto bt = bar_->get<eng::MovieClip>("speedBT")) bt->gotoAndStop(speed_ == 2 ? "x2" : "x1");
    // Only the way back is left once the recording has run out, or when there is
    // none.
    for (const char* part : {"pauseBT", "speedBT", "skipBT"})
        if (auto bt = bar_->getDescendant(part)) bt->setVisible(file_ && !ended_);
    if (auto badge = bar_->getDescendant("badge")) badge->setVisible(file_.has_value());
    // Depends on the file alone, so a replay can still be shared after it has ended.
    if (auto bt = bar_->getDescendant("shareBT")) bt->setVisible(file_.has_value());
}

}  // namespace game
