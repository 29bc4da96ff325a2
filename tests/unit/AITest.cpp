/*
 * Checks the AI's decisions frame by frame against a model fed the same random numbers. expected()
 * seeds the engine's generator and records what each draw must decide; the test then seeds it
 * again with the same value and lets the AI draw. Both use that one generator, so the model has to
 * finish before the AI starts.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/Random.h"
#include "game/levels/AI.h"

namespace {

using game::AI;
using game::SideState;

struct Step {
    bool release = false;
    bool press = false;
};

// What the decisions must be for a seeded source: one draw for the release test, a
// second for the press test unless it is skipped.
std::vector<Step> expected(std::uint64_t seed, int n, double releaseBelow, std::optional<double> pressBelow) {
    eng::Random::seed(seed);
    std::vector<Step> out(n);
    for (auto& s : out) {
        // The release draw comes first; swapping the two would hand each test the other's number.
        s.release = eng::Random::next() < releaseBelow;
        if (pressBelow) s.press = eng::Random::next() < *pressBelow;
    }
    return out;
}

TEST(AITest, ThresholdsAndDrawsPerOpponentState) {
    struct Case {
        SideState opponent;
        std::optional<double> fuerza;  // none: the default
        double releaseBelow;
        std::optional<double> pressBelow;  // none: no press test, no draw
    };
    // The press test is skipped for an attacking opponent at a fuerza of 30 or less: 30 skips it,
    // 31 does not. Left out, it behaves as a value above 30. A neutral opponent at 30 is still
    // tested.
    const std::vector<Case> cases = {
        {SideState::Attacking, 30, 0.1, std::nullopt},
        {SideState::Attacking, 0, 0.1, std::nullopt},
        {SideState::Attacking, 31, 0.1, 0.1},
        {SideState::Attacking, std::nullopt, 0.1, 0.1},
        {SideState::Neutral, 30, 0.1, 0.05},
        {SideState::Dodging, 100, 0.05, 0.05},
        {SideState::Pinning, 100, 0.1, 0.05},
        {SideState::Pinned, 5, 0.1, 0.05},
    };
    const int n = 2000;
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE("case " + std::to_string(i));
        const std::uint64_t seed = 1000 + i;
        const auto want = expected(seed, n, c.releaseBelow, c.pressBelow);
        // The next number after the model's last draw. The AI's run must arrive at the same one,
        // which catches an extra or a missing draw even in the final frame.
        const double afterWant = eng::Random::next();

        AI ai;
        std::vector<Step> got(n);
        int at = 0;
        // The callbacks write to the frame that at points to, so the loop below must advance this
        // variable and not one of its own.
        ai.setCallbacks([&] { got[at].press = true; }, [&] { got[at].release = true; });
        eng::Random::seed(seed);
        for (at = 0; at < n; ++at) {
            if (c.fuerza) ai.update(c.opponent, SideState::Neutral, *c.fuerza);
            else ai.update(c.opponent, SideState::Neutral);
        }
        // The same number of draws was made.
        EXPECT_EQ(eng::Random::next(), afterWant);
        int presses = 0, releases = 0;
        for (int k = 0; k < n; ++k) {
            ASSERT_EQ(got[k].release, want[k].release) << "frame " << k;
            ASSERT_EQ(got[k].press, want[k].press) << "frame " << k;
            presses += got[k].press;
            releases += got[k].release;
        }
        // Keeps the comparison from passing on empty results: at 0.05, 2000 frames give about 100
        // presses.
        if (c.pressBelow) EXPECT_GT(presses, 0);
        else EXPECT_EQ(presses, 0);
        EXPECT_GT(releases, 0);
    }
}

}  // namespace
