/*
 * Keeps a pressed flag for each half of the screen and tells the owner when it changes. Touch and
 * key handlers drop their input while paused, then meet in press and endHalf, which set the flag,
 * tell onHalf and run the half's callback, in that order. feed joins at the same point, past the
 * pause test, so fed input works while live input is off.
 */
#include "game/levels/InputManager.h"

#include "engine/Stage.h"
#include "game/popups/PauseManager.h"
#include "game/shell/Tessal.h"

namespace game {

namespace {
struct Area {
    const char* name;
    bool leftHalf;
};
constexpr Area AREAS[] = {
    {"touchLeftA", true}, {"touchLeftB", true}, {"touchRightA", false}, {"touchRightB", false}};
// Called through a copy: a callback may replace or remove the callbacks themselves.
void call(InputManager::Callback fn) {
    if (fn) fn();
}
}  // namespace

InputManager::~InputManager() { destroy(); }

void InputManager::init(eng::Stage* root, const eng::ContainerPtr& asset) {
    // A second init replaces the old subscriptions; otherwise every press would arrive twice.
    destroy();
    _asset = asset;
    root_ = root;
    _pauseManager = &PauseManager::getInstance();
    if (root_) keySub_ = root_->keys.connect([this](eng::KeyEvent& e) { onKey(e); });
    if (!_asset) return;
    for (const Area& a : AREAS) {
        auto area = _asset->getDescendant(a.name);
        if (!area) continue;
        const bool leftHalf = a.leftHalf;
        areaSubs_.push_back(area->on(eng::EventType::TouchBegin, [this, leftHalf](eng::Event&) {
            onTouchBegin(leftHalf);
        }));
        areaSubs_.push_back(area->on(eng::EventType::TouchEnd, [this, leftHalf](eng::Event&) {
            onTouchEnd(leftHalf);
        }));
        // Sliding off an area counts as lifting. A TouchEnd that follows finds the flag clear and
        // is dropped by release.
        areaSubs_.push_back(area->on(eng::EventType::TouchRollOut, [this, leftHalf](eng::Event&) {
            onTouchEnd(leftHalf);
        }));
    }
}

void InputManager::setCallBacksLeft(Callback begin, Callback end) {
    _callBackLeftBegin = std::move(begin);
    _callBackLeftEnd = std::move(end);
}

void InputManager::setCallBacksRight(Callback begin, Callback end) {
    _callBackRightBegin = std::move(begin);
    _callBackRightEnd = std::move(end);
}

void InputManager::removeCallBacks() {
    _callBackLeftBegin = nullptr;
    _callBackLeftEnd = nullptr;
    _callBackRightBegin = nullptr;
    _callBackRightEnd = nullptr;
}

void InputManager::reset() {
    // The end callbacks run while the flags still stand, and onHalf hears nothing of this release.
    call(_callBackLeftEnd);
    call(_callBackRightEnd);
    left = false;
    right = false;
}

void InputManager::destroy() {
    // The handlers hold a bare this, so the subscriptions must not outlast the object.
    keySub_.reset();
    areaSubs_.clear();
    root_ = nullptr;
}

bool InputManager::paused() const { return !live || (_pauseManager && _pauseManager->pause); }

void InputManager::onKey(eng::KeyEvent& e) {
    if (paused()) return;
    auto bound = keys_.find(e.code);
    if (bound == keys_.end()) return;
    const bool leftHalf = bound->second;
    if (e.down) {
        press(leftHalf);
        return;
    }
    // A key-up releases whether or not the half was pressed.
    endHalf(leftHalf);
}

void InputManager::onTouchBegin(bool leftHalf) {
    if (paused()) return;
    // Every touch on an area buzzes, also a second finger that presses nothing.
    Tessal::getInstance().vibrate(VIBRATION_MS);
    press(leftHalf);
}

void InputManager::onTouchEnd(bool leftHalf) {
    if (paused()) return;
    release(leftHalf);
}

void InputManager::press(bool leftHalf) {
    bool& flag = leftHalf ? left : right;
    if (flag) return;
    // Set before the calls, so that a callback sees the half as pressed and cannot press it again.
    flag = true;
    if (onHalf) onHalf(leftHalf, true);
    call(leftHalf ? _callBackLeftBegin : _callBackRightBegin);
}

void InputManager::release(bool leftHalf) {
    // With two fingers on one half, the first lift releases it and the second is ignored.
    if (leftHalf ? left : right) endHalf(leftHalf);
}

void InputManager::endHalf(bool leftHalf) {
    (leftHalf ? left : right) = false;
    if (onHalf) onHalf(leftHalf, false);
    call(leftHalf ? _callBackLeftEnd : _callBackRightEnd);
}

void InputManager::feed(bool leftHalf, bool down) {
    // A release skips the pressed test, because onHalf also reports key-ups of a half that was not
    // pressed.
    if (down) press(leftHalf);
    else endHalf(leftHalf);
}

}  // namespace game
