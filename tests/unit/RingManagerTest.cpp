#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <variant>

#include "engine/Value.h"
#include "game/progress/Estadisticas.h"
#include "game/progress/RingManager.h"
#include "game/shell/Tessal.h"

#include "TestSupport.h"

namespace {

using game::Estadisticas;
using game::RingManager;
using game::Tessal;

class ProgressStoreTest : public ::testing::Test {
protected:
    static Tessal& store() { return Tessal::getInstance(); }
    static std::int64_t storedInt(const std::string& key) { return eng::toInt(store().loadSO(key)); }

    testsupport::FreshStore store_{"rings"};
};

using RingManagerTest = ProgressStoreTest;
using EstadisticasTest = ProgressStoreTest;

TEST_F(RingManagerTest, FirstUseWritesTheStartBalance) {
    EXPECT_FALSE(store().existSO("rings"));
    EXPECT_EQ(RingManager::getRings(), 3500);
    eng::Value v = store().loadSO("rings");
    ASSERT_TRUE(std::holds_alternative<std::int64_t>(v));
    EXPECT_EQ(std::get<std::int64_t>(v), 3500);
}

TEST_F(RingManagerTest, FirstUseKeepsAnExistingBalance) {
    store().saveSO("rings", std::int64_t{120});
    RingManager::addRings(5);
    EXPECT_EQ(storedInt("rings"), 125);
}

TEST_F(RingManagerTest, EveryChangeStartsFromTheStore) {
    RingManager::addRings(100);
    EXPECT_EQ(RingManager::getRings(), 3600);
    store().saveSO("rings", std::int64_t{50});
    EXPECT_EQ(RingManager::getRings(), 50);
    RingManager::addRings(10);
    EXPECT_EQ(storedInt("rings"), 60);
    store().saveSO("rings", std::int64_t{1000});
    RingManager::removeRings(1000);
    EXPECT_EQ(storedInt("rings"), 0);
}

TEST_F(RingManagerTest, AfterAWipeTheBalanceIsZeroNotTheStart) {
    RingManager::addRings(100);
    RingManager::reset();
    EXPECT_EQ(RingManager::getRings(), 0);
    EXPECT_EQ(storedInt("rings"), 0);

    store().clearSO();
    // The start balance belongs to the first use of the run only.
    EXPECT_EQ(RingManager::getRings(), 0);
    EXPECT_FALSE(store().existSO("rings"));
    RingManager::reset();
    EXPECT_TRUE(store().existSO("rings"));
    EXPECT_EQ(RingManager::getRings(), 0);
}

TEST_F(RingManagerTest, NonNumericStoredBalanceReadsZero) {
    store().saveSO("rings", std::string("lots"));
    EXPECT_EQ(RingManager::getRings(), 0);
    RingManager::addRings(5);
    EXPECT_EQ(storedInt("rings"), 5);
}

TEST_F(EstadisticasTest, InitWritesTheSixMissingCountersAsZero) {
    store().saveSO("days", std::int64_t{7});
    Estadisticas::wins = 99;
    Estadisticas::init();
    for (const char* key : {"wins", "losses", "tournamentWins", "useless", "perfects"}) {
        eng::Value v = store().loadSO(key);
        ASSERT_TRUE(std::holds_alternative<std::int64_t>(v)) << key;
        EXPECT_EQ(std::get<std::int64_t>(v), 0) << key;
    }
    EXPECT_EQ(storedInt("days"), 7);
    EXPECT_EQ(Estadisticas::wins, 0);
    EXPECT_EQ(Estadisticas::days, 7);
    EXPECT_EQ(store().store().all().size(), 6u);
}

TEST_F(EstadisticasTest, AddToWritesThroughAndIgnoresUnknownNames) {
    Estadisticas::init();
    Estadisticas::addTo("wins");
    Estadisticas::addTo("days", 3);
    Estadisticas::addTo("perfects", 2);
    Estadisticas::addTo("perfects");
    EXPECT_EQ(Estadisticas::wins, 1);
    EXPECT_EQ(storedInt("wins"), 1);
    EXPECT_EQ(Estadisticas::days, 3);
    EXPECT_EQ(storedInt("days"), 3);
    EXPECT_EQ(Estadisticas::perfects, 3);
    EXPECT_EQ(storedInt("perfects"), 3);

    Estadisticas::addTo("bogus", 5);
    Estadisticas::addTo("Wins", 5);
    Estadisticas::addTo("", 5);
    EXPECT_FALSE(store().existSO("bogus"));
    EXPECT_FALSE(store().existSO("Wins"));
    EXPECT_EQ(Estadisticas::wins, 1);
    EXPECT_EQ(Estadisticas::losses, 0);
    EXPECT_EQ(Estadisticas::tournamentWins, 0);
    EXPECT_EQ(Estadisticas::useless, 0);
    EXPECT_EQ(store().store().all().size(), 6u);

    // A wipe followed by init brings the counters back to 0 with the store.
    store().clearSO();
    Estadisticas::init();
    EXPECT_EQ(Estadisticas::wins, 0);
    EXPECT_EQ(Estadisticas::perfects, 0);
    EXPECT_EQ(storedInt("wins"), 0);
}

TEST_F(EstadisticasTest, NonNumericStoredCounterReadsZero) {
    store().saveSO("losses", std::string("many"));
    Estadisticas::init();
    EXPECT_EQ(Estadisticas::losses, 0);
    Estadisticas::addTo("losses");
    EXPECT_EQ(storedInt("losses"), 1);
}

}  // namespace
