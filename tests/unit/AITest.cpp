#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/Random.h"
#include "game/levels/AI.h"

namespace {

using game::AI;
using game::SideState;

// The first draws of the source seeded with 913: near enough to each threshold (0.05
// and 0.1) on both sides to tell every one of them apart.
constexpr std::uint64_t SEED = 913;
const double DRAWS[] = {0.179552, 0.049469, 0.062969, 0.786978, 0.036952, 0.907185, 0.381975, 0.087314, 0.194553};

TEST(AITest, TheSeededDrawsAreTheOnesTheTableWasWorkedOutFrom) {
    eng::Random::seed(SEED);
    for (double d : DRAWS) EXPECT_NEAR(eng::Random::next(), d, 1e-6);
}

TEST(AITest, DecisionsPerOpponentStateForFixedDraws) {
    struct Case {
        SideState opponent;
        std::optional<double> fuerza;  // none: the default
        // Per frame: "R" release, "P" press, "-" neither. Worked out from DRAWS: one
        // draw for the release test (below 0.05 against a dodging opponent, else below
        // 0.1), then one for the press test (below 0.1 against an attack when the
        // strength is above 30, no draw at 30 or less; below 0.05 otherwise).
        std::vector<std::string> frames;
        int drawsUsed;
    };
    const Case cases[] = {
        // Release draws .18 .049 .063 .79, no press draws.
        {SideState::Attacking, 30, {"-", "R", "R", "-"}, 4},
        {SideState::Attacking, 0, {"-", "R", "R", "-"}, 4},
        // Pairs (.18 .049) (.063 .79) (.037 .91) (.38 .087).
        {SideState::Attacking, 31, {"P", "R", "R", "P"}, 8},
        {SideState::Attacking, std::nullopt, {"P", "R", "R", "P"}, 8},
        {SideState::Neutral, 30, {"P", "R", "R", "-"}, 8},
        {SideState::Pinning, 100, {"P", "R", "R", "-"}, 8},
        {SideState::Pinned, 5, {"P", "R", "R", "-"}, 8},
        {SideState::Dodging, 100, {"P", "-", "R", "-"}, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "opponent " << static_cast<int>(c.opponent) << ", strength "
                                        << (c.fuerza ? std::to_string(*c.fuerza) : "default"));
        AI ai;
        std::string step;
        ai.setCallbacks([&] { step += "P"; }, [&] { step += "R"; });
        eng::Random::seed(SEED);
        std::vector<std::string> got;
        for (size_t f = 0; f < c.frames.size(); ++f) {
            step.clear();
            if (c.fuerza) ai.update(c.opponent, SideState::Neutral, *c.fuerza);
            else ai.update(c.opponent, SideState::Neutral);
            got.push_back(step.empty() ? "-" : step);
        }
        EXPECT_EQ(got, c.frames);
        EXPECT_NEAR(eng::Random::next(), DRAWS[c.drawsUsed], 1e-6) << "the draws made";
    }
}

}  // namespace
