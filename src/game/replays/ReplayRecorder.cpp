/*
 * Collects a match into a ReplayFile while it runs and hands it to Replays when it ends. The
 * constructor takes what the match starts from, attach hooks the frame signal and the input, and
 * add and addUpdate then stamp what comes in with frame_, the count of frame starts so far. finish
 * closes the record and saves it; from then on done_ makes further events and calls of finish do
 * nothing.
 */
#include "game/replays/ReplayRecorder.h"

#include <ctime>

#include "engine/Device.h"
#include "engine/Stage.h"
#include "game/levels/InputManager.h"
#include "game/levels/Level.h"
#include "game/presentation/Voice.h"
#include "game/replays/Replays.h"

namespace game {

namespace {

ReplayFile::Participant participant(const TPlayerPtr& t) {
    ReplayFile::Participant p;
    if (!t) return p;
    p.skin = t->skin ? t->skin->id : 0;
    p.name = t->name;
    p.ai = t->ai;
    return p;
}

std::string utcNow() {
    std::time_t t = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&t, &utc);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return buf;
}

}  // namespace

ReplayFile::Announcer ReplayRecorder::announcerNow() {
    auto& v = Voice::getInstance();
    ReplayFile::Announcer a;
    a.muted = Voice::muteVoices;
    a.away = v.seFue;
    a.nags = v.opciones;
    // find leaves the bags as they are; without a bag of that name, general stays empty.
    if (auto it = v.bags.find("general"); it != v.bags.end()) a.general = it->second.left;
    return a;
}

ReplayRecorder::ReplayRecorder(const Level& level) {
    replay_.game = eng::Device::version();
    replay_.mode = level.isOnline() ? "online" : level.className() == "LevelTournament" ? "tournament" : "versus";
    replay_.seed = level.seed;
    replay_.p1 = participant(level.player1);
    replay_.p2 = participant(level.player2);
    replay_.announcer = announcerNow();
    // Starts equal to the recorded state, so that the first frame does not file a switch nobody
    // made.
    muted_ = replay_.announcer.muted;
}

void ReplayRecorder::attach(eng::Stage& stage, InputManager& input) {
    frameSub_ = stage.frameStart.connect([this] {
        // The switch in the pause came in before this frame, as the other inputs
        // do.
        if (Voice::muteVoices != muted_) {
            muted_ = Voice::muteVoices;
            add(ReplayFile::Code::Announcer);
        }
        // Raised after the check above, so a switch gets the same number as the inputs that came
        // since the last frame start. Before the first one that number is 0.
        ++frame_;
    });
    input.onHalf = [this](bool leftHalf, bool down) {
        using C = ReplayFile::Code;
        add(leftHalf ? (down ? C::LeftDown : C::LeftUp) : (down ? C::RightDown : C::RightUp));
    };
}

void ReplayRecorder::add(ReplayFile::Code code) {
    if (!done_) replay_.inputs.push_back({frame_, code});
}

void ReplayRecorder::setSide(bool secondPlayer) { replay_.side = secondPlayer; }

void ReplayRecorder::addUpdate(const std::string& letter, int health1, int health2, int strength1, int strength2) {
    // A letter no file can hold is kept as the exchange reads it: it moves nobody.
    const std::string kept = ReplayFile::validLetter(letter) ? letter : "x";
    if (!done_) replay_.updates.push_back({frame_, kept, health1, health2, strength1, strength2});
}

void ReplayRecorder::finish(const Level& level, bool finished) {
    if (done_) return;
    // Saving is tried once: if it fails, file_ is empty and a second call does not repeat it.
    done_ = true;
    frameSub_.reset();
    replay_.date = utcNow();
    replay_.frames = frame_;
    replay_.result = {finished, level.cantLeft, level.cantRight, level.healthLeft, level.healthRight};
    file_ = Replays::save(replay_);
}

}  // namespace game
