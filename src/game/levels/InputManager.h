#pragma once

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "engine/Container.h"
#include "engine/Events.h"

namespace eng {
class Stage;
struct KeyEvent;
}  // namespace eng

namespace game {

class PauseManager;

// Turns touches on the two halves of the screen (and the A and L keys) into press and
// release events of a left and a right half. Everything is ignored while paused.
class InputManager {
public:
    using Callback = std::function<void()>;

    static constexpr int KEY_LEFT = 65;   // A
    static constexpr int KEY_RIGHT = 76;  // L
    static constexpr int KEY_SPACE = 32;
    static constexpr int VIBRATION_MS = 10;

    InputManager() = default;
    ~InputManager();
    InputManager(const InputManager&) = delete;
    InputManager& operator=(const InputManager&) = delete;

    // `root` gives the keys (may be null: touches only); `asset` holds the touch areas
    // "touchLeftA", "touchLeftB", "touchRightA" and "touchRightB".
    void init(eng::Stage* root, const eng::ContainerPtr& asset);
    void setCallBacksLeft(Callback begin, Callback end);
    void setCallBacksRight(Callback begin, Callback end);
    // One more key for a half (A and L are always bound).
    void bindKey(int code, bool leftHalf) { keys_[code] = leftHalf; }
    // The pressed flags are kept.
    void removeCallBacks();
    // Both end callbacks, pressed or not, then both halves count as released.
    void reset();
    void destroy();

    // A press or release handed in from a recording, as a live one would have come.
    void feed(bool leftHalf, bool down);

    bool left = false;
    bool right = false;
    // Live touches and keys count only while set (a recorded match turns them off).
    bool live = true;
    // Told of every press and release that gets through, live or fed.
    std::function<void(bool leftHalf, bool down)> onHalf;
    Callback _callBackLeftBegin, _callBackLeftEnd;
    Callback _callBackRightBegin, _callBackRightEnd;
    eng::ContainerPtr _asset;
    PauseManager* _pauseManager = nullptr;

private:
    bool paused() const;
    void onKey(eng::KeyEvent& e);
    void onTouchBegin(bool leftHalf);
    void onTouchEnd(bool leftHalf);
    void press(bool leftHalf);
    void release(bool leftHalf);
    void endHalf(bool leftHalf);

    std::map<int, bool> keys_ = {{KEY_LEFT, true}, {KEY_RIGHT, false}};  // key code: left half
    eng::Stage* root_ = nullptr;
    eng::Subscription keySub_;
    std::vector<eng::Subscription> areaSubs_;
};

}  // namespace game
