/*
 * Feeds touches and key events through a real stage and checks what the input manager makes of
 * them: press and release callbacks, the left and right flags, and vibration requests. The fixture
 * puts a clip with four touch areas on the stage and hooks callbacks that append "L+", "L-", "R+"
 * or "R-" to a log. A test sends events and then takes the log, which empties it, so an
 * expectation covers just the events since the previous take. Pause state, the vibration switch,
 * the device records and the art library are shared by the whole process, so the fixture resets
 * them around each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ArtLibrary.h"
#include "engine/Device.h"
#include "engine/Stage.h"
#include "game/levels/InputManager.h"
#include "game/popups/PauseManager.h"
#include "game/shell/Game.h"

namespace {

using game::InputManager;

// Four areas side by side, 100 units each: left A, left B, right A, right B.
const char* ART = R"({"symbols": [
  {"id": "area", "type": "shape", "paths": [{"d": "M 0 0 L 100 0 L 100 100 L 0 100 Z", "fill": "#fff"}]},
  {"id": "Touches", "type": "sprite", "layers": [
     {"keys": [{"frame": 1, "symbol": "area", "name": "touchLeftA", "x": 0}]},
     {"keys": [{"frame": 1, "symbol": "area", "name": "touchLeftB", "x": 100}]},
     {"keys": [{"frame": 1, "symbol": "area", "name": "touchRightA", "x": 200}]},
     {"keys": [{"frame": 1, "symbol": "area", "name": "touchRightB", "x": 300}]}]}
]})";

// Each area is a 100-unit square, so these are the centres: left B spans x 100 to 200 and its
// centre is 150. NOWHERE has y 300, below the areas, which end at y 100.
constexpr eng::Point LEFT_A{50, 50}, LEFT_B{150, 50}, RIGHT_A{250, 50}, RIGHT_B{350, 50}, NOWHERE{50, 300};

class InputManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& lib = eng::ArtLibrary::instance();
        lib.clear();
        std::string err;
        // A fatal failure here makes gtest skip the test body, so no test runs without its art.
        ASSERT_TRUE(lib.loadText(ART, "touches", err)) << err;
        game::PauseManager::resetForTests();
        game::Game::VIBRATION = true;
        // Starting from no records lets a test compare vibrations() with plain counts.
        eng::Device::clearRecords();
        stage_ = std::make_shared<eng::Stage>();
        asset_ = lib.createClip("Touches");
        stage_->addChild(asset_);
        input_.init(stage_.get(), asset_);
        input_.setCallBacksLeft([this] { log_.push_back("L+"); }, [this] { log_.push_back("L-"); });
        input_.setCallBacksRight([this] { log_.push_back("R+"); }, [this] { log_.push_back("R-"); });
    }
    // The manager was given a raw stage pointer, so it is destroyed while the stage still exists.
    void TearDown() override {
        input_.destroy();
        stage_.reset();
        game::PauseManager::resetForTests();
        game::Game::VIBRATION = true;
        eng::ArtLibrary::instance().clear();
    }
    void key(int code, bool down) {
        eng::KeyEvent e;
        e.code = code;
        e.down = down;
        stage_->key(e);
    }
    // Hands over the entries and leaves the log empty, so a second call with no event between
    // returns Log{}.
    std::vector<std::string> take() { return std::exchange(log_, {}); }
    size_t vibrations() const { return eng::Device::vibrations().size(); }

    std::shared_ptr<eng::Stage> stage_;
    eng::MovieClipPtr asset_;
    InputManager input_;
    std::vector<std::string> log_;
};

using Log = std::vector<std::string>;

TEST_F(InputManagerTest, TwoFingersOnOneHalfPressOnceAndReleaseOnce) {
    stage_->touchBegin(1, LEFT_A);
    EXPECT_EQ(take(), Log{"L+"});
    EXPECT_TRUE(input_.left);
    stage_->touchBegin(2, LEFT_B);  // the second finger only buzzes
    EXPECT_EQ(take(), Log{});
    // One record for each finger that landed, although just one press was logged.
    ASSERT_EQ(vibrations(), 2u);
    EXPECT_DOUBLE_EQ(eng::Device::vibrations()[1], 0.010);
    stage_->touchEnd(2, LEFT_B);  // lifting either finger releases the half
    EXPECT_EQ(take(), Log{"L-"});
    EXPECT_FALSE(input_.left);
    // The half was already released by finger 2, so the finger still down has nothing left to end.
    stage_->touchEnd(1, LEFT_A);
    EXPECT_EQ(take(), Log{});
    // Both halves at once: two presses in the order of the events.
    stage_->touchBegin(3, RIGHT_B);
    stage_->touchBegin(4, LEFT_B);
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ(take(), (Log{"R+", "L+"}));
    EXPECT_TRUE(input_.left && input_.right);
}

TEST_F(InputManagerTest, SlidingOffAnAreaReleasesAtOnce) {
    stage_->touchBegin(1, RIGHT_A);
    // Still inside right A, which spans x 200 to 300, so the press holds.
    stage_->touchMove(1, {260, 60});
    EXPECT_EQ(take(), Log{"R+"});
    stage_->touchMove(1, RIGHT_B);  // onto the other area of the same half: still a release
    EXPECT_EQ(take(), Log{"R-"});
    EXPECT_FALSE(input_.right);
    stage_->touchEnd(1, RIGHT_B);
    EXPECT_EQ(take(), Log{});
    // A touch that begins off the areas neither presses nor buzzes.
    const size_t buzz = vibrations();
    stage_->touchBegin(2, NOWHERE);
    // Moving onto an area does not press it; the touch has to begin there.
    stage_->touchMove(2, LEFT_A);
    EXPECT_EQ(take(), Log{});
    EXPECT_EQ(vibrations(), buzz);
}

TEST_F(InputManagerTest, KeysPressOnceAndAlwaysRelease) {
    key(InputManager::KEY_LEFT, true);
    key(InputManager::KEY_LEFT, true);  // key repeat
    key(InputManager::KEY_RIGHT, true);
    key(66, true);
    EXPECT_EQ(take(), (Log{"L+", "R+"}));
    key(InputManager::KEY_LEFT, false);
    key(InputManager::KEY_LEFT, false);  // not pressed, still calls the end
    EXPECT_EQ(take(), (Log{"L-", "L-"}));
    EXPECT_FALSE(input_.left);
    EXPECT_TRUE(input_.right);
    // Vibration is switched on in SetUp, so the zero shows that keys do not buzz.
    EXPECT_EQ(vibrations(), 0u);
}

TEST_F(InputManagerTest, VibrationOffStillPresses) {
    game::Game::VIBRATION = false;
    stage_->touchBegin(1, LEFT_A);
    EXPECT_EQ(take(), Log{"L+"});
    EXPECT_EQ(vibrations(), 0u);
}

TEST_F(InputManagerTest, PauseIgnoresEverythingAndResetReleasesBothHalves) {
    stage_->touchBegin(1, LEFT_A);
    // One half is held by a finger and the other by a key, so the pause is tried on both kinds of
    // input.
    key(InputManager::KEY_RIGHT, true);
    ASSERT_EQ(take(), (Log{"L+", "R+"}));
    const size_t buzz = vibrations();

    game::PauseManager::getInstance().pause = true;
    stage_->touchEnd(1, LEFT_A);
    key(InputManager::KEY_RIGHT, false);
    stage_->touchBegin(2, RIGHT_A);
    key(InputManager::KEY_LEFT, true);
    EXPECT_EQ(take(), Log{});
    // The releases sent during the pause are lost and the flags stay set, which is why reset() is
    // needed after it.
    EXPECT_TRUE(input_.left && input_.right);
    EXPECT_EQ(vibrations(), buzz);

    game::PauseManager::getInstance().pause = false;
    input_.reset();
    EXPECT_EQ(take(), (Log{"L-", "R-"}));
    EXPECT_FALSE(input_.left || input_.right);
    input_.reset();  // pressed or not, the end callbacks run
    EXPECT_EQ(take(), (Log{"L-", "R-"}));
}

TEST_F(InputManagerTest, RemovedCallbacksKeepTheFlagsAndDestroyStopsListening) {
    input_.removeCallBacks();
    stage_->touchBegin(1, LEFT_A);
    EXPECT_TRUE(input_.left);
    EXPECT_EQ(take(), Log{});
    // With callbacks in place again, an empty log after destroy() can come only from the manager
    // no longer listening.
    input_.setCallBacksLeft([this] { log_.push_back("L+"); }, [this] { log_.push_back("L-"); });
    input_.destroy();
    stage_->touchEnd(1, LEFT_A);
    key(InputManager::KEY_LEFT, true);
    EXPECT_EQ(take(), Log{});
    // destroy() leaves the flag as it was. TearDown calls destroy() again, so a second call must
    // be harmless.
    EXPECT_TRUE(input_.left);
}

}  // namespace
