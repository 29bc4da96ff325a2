/*
 * Checks Tessal, the game's access to its saved values, and its vibration call. The tests save
 * through the singleton, then read back through it, through a store opened separately, or after a
 * reset that forces the file to be read again. The store is left unnamed by the fixture, so a test
 * calls setStoreName() first unless the default name is what it is about.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/Device.h"
#include "engine/KeyValueStore.h"
#include "engine/Value.h"
#include "game/shell/Game.h"
#include "game/shell/Tessal.h"

#include "TestSupport.h"

namespace {

namespace fs = std::filesystem;
using eng::Value;
using game::Tessal;

class TessalTest : public ::testing::Test {
protected:
    // The vibration records and the switch are static, so they are set to a known state on both
    // sides of a test.
    void SetUp() override {
        eng::Device::clearRecords();
        game::Game::VIBRATION = true;
    }
    void TearDown() override {
        eng::Device::clearRecords();
        game::Game::VIBRATION = true;
    }
    static Tessal& t() { return Tessal::getInstance(); }

    // Unnamed: the tests name the store themselves.
    testsupport::FreshStore store_{"tessal", false};
    const std::string& dir_ = store_.path();
};

TEST_F(TessalTest, SafeLoadGivesFalseOnlyForAnAbsentKey) {
    t().setStoreName("wrendle");
    EXPECT_EQ(t().safeLoad("rings"), Value(false));
    EXPECT_TRUE(eng::isAbsent(t().loadSO("rings")));

    t().saveSO("rings", std::int64_t{0});
    Value v = t().safeLoad("rings");
    EXPECT_EQ(v, Value(std::int64_t{0}));
    // The type matters as much as the value: a stored zero must come back as an integer and not be
    // mistaken for the false that stands for an absent key.
    EXPECT_STREQ(eng::typeName(v), "integer");
}

TEST_F(TessalTest, FalseZeroAndEmptyTextArePresent) {
    t().setStoreName("wrendle");
    const std::vector<std::pair<std::string, Value>> present = {
        {"claimed", false}, {"wins", std::int64_t{0}}, {"bestTime0", 0.0}, {"onlineName", std::string()}};
    for (auto& [k, v] : present) {
        EXPECT_FALSE(t().existSO(k)) << k;
        t().saveSO(k, v);
        EXPECT_TRUE(t().existSO(k)) << k;
        EXPECT_EQ(t().loadSO(k), v) << k;
    }
    // Saving an empty Value makes the key absent again, unlike false, 0 or an empty text.
    t().saveSO("claimed", Value{});
    EXPECT_FALSE(t().existSO("claimed"));
}

TEST_F(TessalTest, SaveIsInTheFileWhenTheCallReturns) {
    t().setStoreName("wrendle");
    t().saveSO("rings", std::int64_t{3450});
    // A second store on the same folder and name shares no memory with the singleton, so the value
    // can have come from the file alone.
    eng::KeyValueStore independent(dir_, "wrendle");
    EXPECT_EQ(independent.get("rings"), Value(std::int64_t{3450}));
}

TEST_F(TessalTest, ClearSORemovesEveryKeyForGood) {
    t().setStoreName("wrendle");
    for (const char* k : {"language", "mute_sfx", "rings", "skins", "day"}) t().saveSO(k, std::int64_t{1});
    t().clearSO();
    for (const char* k : {"language", "mute_sfx", "rings", "skins", "day"}) EXPECT_FALSE(t().existSO(k)) << k;

    // Drops the singleton, so the check below reads the file again and not a copy held in memory.
    Tessal::resetForTests();
    t().setStoreName("wrendle");
    EXPECT_TRUE(t().store().all().empty());
}

TEST_F(TessalTest, StoreCallBeforeNamingUsesTheGameStore) {
    t().saveSO("rings", std::int64_t{10});
    EXPECT_TRUE(fs::exists(fs::path(dir_) / "wrendle.db"));
    Tessal::resetForTests();
    t().setStoreName("wrendle");
    // The value saved before any name was given is found under "wrendle", so both routes lead to
    // the same store.
    EXPECT_EQ(t().loadSO("rings"), Value(std::int64_t{10}));
}

TEST_F(TessalTest, VibrateHandsSecondsOverOnlyWhenVibrationIsOn) {
    game::Game::VIBRATION = false;
    t().vibrate(100);
    EXPECT_TRUE(eng::Device::vibrations().empty());

    game::Game::VIBRATION = true;
    t().vibrate(100);
    t().vibrate(1000);
    ASSERT_EQ(eng::Device::vibrations().size(), 2u);
    // vibrate() takes milliseconds and the device gets seconds: 100 becomes 0.1 and 1000 becomes
    // 1.0.
    EXPECT_DOUBLE_EQ(eng::Device::vibrations()[0], 0.1);
    EXPECT_DOUBLE_EQ(eng::Device::vibrations()[1], 1.0);
}

}  // namespace
