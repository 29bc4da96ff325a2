#pragma once

#include <optional>
#include <string>

#include "engine/Events.h"
#include "engine/MovieClip.h"
#include "game/levels/Level.h"
#include "game/replays/ReplayFile.h"

namespace game {

// A recorded match played again from its first frame: the match screen built
// from the replay's seed and participants, fed the recorded inputs (and an
// online match's updates) at their frames, with the REPLAY badge and the controls pause, double speed, skip to
// the end and back. Nothing is recorded, counted or paid. A file that cannot be
// played is refused with its reason on the screen and on standard error.
class Replay : public Level {
public:
    static constexpr int SKIP_SPEED = 240;

    // {"file": PATH} (relative to the data folder, or any path); optional "back"
    // and "backParams": the screen to return to (the main menu by default).
    explicit Replay(const nlohmann::json& params = nullptr);
    ~Replay() override;

    std::string className() const override { return "Replay"; }
    std::string analyticsName() const override { return "replays::Replay"; }
    bool isReplay() const override { return true; }
    // An online match is played again from the updates it took, as the service's
    // own were.
    bool isOnline() const override { return file_ && file_->online(); }

    void init() override;
    void update() override;
    void destroy() override;
    void endMatch() override;
    void onBackButton() override;

    // A copy of the file into the shared folder, with the share notice.
    void share();
    void togglePause();
    void toggleSpeed();
    void skipToEnd();
    void back();

    // Why the file was refused, or why it did not play as recorded; empty while
    // fine.
    const std::string& refusal() const { return refusal_; }
    const std::optional<ReplayFile>& replay() const { return file_; }
    std::uint32_t frame() const { return frame_; }
    // The recording has been played to its end (and checked against its result).
    bool ended() const { return ended_; }
    bool paused() const { return paused_; }
    int speed() const { return speed_; }

    const char* typeName() const override { return "Replay"; }

private:
    struct Loaded {
        nlohmann::json params;  // the replay screen's own
        std::optional<ReplayFile> file;
        std::string why;
    };
    static Loaded load(const nlohmann::json& params);
    static nlohmann::json matchParams(const Loaded& l);
    explicit Replay(Loaded l);

    void onFrameStart();
    void feed(const ReplayFile::Input& in);
    void deliver(const ReplayFile::Update& update);
    void finishReplay(bool matchFinished);
    void applySpeed();
    void say(const std::string& message);
    void buildBar();
    void refreshBar();

    std::optional<ReplayFile> file_;
    nlohmann::json replayParams_;  // the screen's own parameters (the match gets others)
    std::string refusal_;
    std::uint32_t frame_ = 0;
    std::size_t next_ = 0, nextUpdate_ = 0;
    bool ended_ = false, paused_ = false, skipping_ = false;
    int speed_ = 1;
    ReplayFile::Announcer viewerAnnouncer_;
    bool announcerTaken_ = false;
    eng::MovieClipPtr bar_;
    eng::Subscription frameSub_;
    std::vector<eng::Subscription> taps_;
};

}  // namespace game
