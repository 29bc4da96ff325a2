// The replay file: what it holds survives writing and reading, and anything that is not
// exactly a replay this game wrote is refused with its reason.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include <nlohmann/json.hpp>

#include "engine/DataFile.h"
#include "game/replays/ReplayFile.h"
#include "game/replays/Replays.h"

#include "TestSupport.h"

namespace {

using testsupport::writeFile;

using game::ReplayFile;
using nlohmann::json;

// The local match the tests start from. They edit copies of it, so its numbers matter: the last
// input is at frame 2000 and the match has 2064 frames, which leaves room for inputs that are
// valid or too late.
ReplayFile sample() {
    ReplayFile r;
    r.game = "0.1.0";
    r.date = "2027-01-02T13:08:19Z";
    // The largest unsigned 64-bit value. Passed through a double it would round up to the next
    // power of two, so a seed that comes back equal has kept all its bits.
    r.seed = 18446744073709551615ULL;
    r.p1 = {0, "Añá", false};
    r.p2 = {70, "Reindeer", true};
    r.announcer = {false, true, {"noaction2"}, {3, 16, 0}};
    r.frames = 2064;
    using C = ReplayFile::Code;
    // Frames never go down, and two inputs share frame 2000, so the order within a frame has to
    // survive as well.
    r.inputs = {{48, C::LeftDown}, {60, C::LeftUp}, {400, C::Pause}, {430, C::Announcer}, {500, C::Resume},
                {2000, C::LeftDown}, {2000, C::LeftUp}};
    // Neither number is a short decimal: written with few digits they would come back as 14 and
    // -0.4.
    r.result = {true, 2, 1, 14.000000000000021, -0.39999999999998037};
    return r;
}

// What an online match keeps on top: the service's updates the fight took.
ReplayFile onlineSample() {
    ReplayFile r = sample();
    r.mode = "online";
    r.p2.ai = false;
    r.side = true;
    // Each update holds its frame, a letter and four numbers. Two share frame 122, one number is
    // negative, and the last sits on frame 2064 itself, which is still within the match.
    r.updates = {{120, "n", 100, 100, 100, 100}, {122, "l", 100, 100, 99, 100}, {122, "R", 97, 100, 99, -2},
                 {2064, "x", 0, 40, 12, 7}};
    return r;
}

// Hands back the reason parse gives. The expectation is not fatal, so a text wrongly accepted is
// reported and the remaining cases still run.
std::string refusal(const std::string& text) {
    std::string why;
    EXPECT_FALSE(ReplayFile::parse(text, why));
    return why;
}

TEST(ReplayFileTest, WhatIsWrittenIsReadBack) {
    const ReplayFile r = sample();
    std::string why;
    auto back = ReplayFile::parse(r.toText(), why);
    ASSERT_TRUE(back) << why;
    EXPECT_EQ(back->seed, r.seed);
    EXPECT_EQ(back->p1.name, "Añá");
    EXPECT_EQ(back->p2.skin, 70);
    EXPECT_TRUE(back->p2.ai);
    EXPECT_EQ(back->announcer.nags, r.announcer.nags);
    EXPECT_EQ(back->announcer.general, r.announcer.general);
    EXPECT_TRUE(back->announcer.away);
    EXPECT_EQ(back->frames, r.frames);
    EXPECT_EQ(back->inputs, r.inputs);
    EXPECT_EQ(back->result, r.result);
    // Comparing the whole text also covers what is not compared above, such as the date and the
    // game version.
    EXPECT_EQ(back->toText(), r.toText());
    EXPECT_EQ(json::parse(r.toText())["inputs"], "48L 60l 400P 430V 500p 2000L 2000l");
    EXPECT_EQ(json::parse(r.toText())["version"], 1) << "a local match stays readable by the first format";

    const ReplayFile o = onlineSample();
    auto online = ReplayFile::parse(o.toText(), why);
    ASSERT_TRUE(online) << why;
    EXPECT_EQ(online->updates, o.updates);
    EXPECT_TRUE(online->side);
    EXPECT_EQ(online->toText(), o.toText());
    const json j = json::parse(o.toText());
    EXPECT_EQ(j["version"], 2);
    // Fields are joined by colons and updates by single spaces, in the order the match took them.
    EXPECT_EQ(j["updates"], "120:n:100:100:100:100 122:l:100:100:99:100 122:R:97:100:99:-2 2064:x:0:40:12:7");
}

TEST(ReplayFileTest, RefusesWhatIsNotThisGamesReplayWithItsReason) {
    const json good = json::parse(sample().toText());
    const json goodOnline = json::parse(onlineSample().toText());
    // Works on a copy, so no case sees the edit of another. The edits leave the checksum as it was
    // written, so one that keeps the file well formed can only be caught by that checksum.
    auto with = [&](const std::function<void(json&)>& change, const json& from) {
        json j = from;
        change(j);
        return j.dump();
    };
    auto local = [&](const std::function<void(json&)>& change) { return with(change, good); };
    auto online = [&](const std::function<void(json&)>& change) { return with(change, goodOnline); };
    // The reason is only a piece of the expected message, which is why one of them stops inside an
    // open bracket.
    struct Case {
        std::string text, reason;
    };
    // The reasons also fix the order of the checks: form comes before checksum. An input at frame
    // 3000 is past the 2064 frames and counts as damaged inputs, while 2063 frames still hold the
    // last input at 2000, so that edit gets as far as the checksum.
    const Case cases[] = {
        {"", "not a Wrendle replay"},
        {"\x89PNG\r\n", "not a Wrendle replay"},
        {R"({"format": "other-game", "version": 1})", "not a Wrendle replay"},
        {local([](json& j) { j["version"] = 3; }), "another version of the game (replay format 3"},
        // Each version holds its own kinds of match.
        {local([](json& j) { j["version"] = 2; }), "damaged (mode)"},
        {online([](json& j) { j["version"] = 1; }), "damaged (mode)"},
        {online([](json& j) { j.erase("side"); }), "damaged (no side)"},
        {online([](json& j) { j["updates"] = "120:n:100:100:100"; }), "damaged (updates)"},
        {online([](json& j) { j["updates"] = "120:n2:100:100:100:100"; }), "damaged (updates)"},
        {online([](json& j) { j["updates"] = "120::100:100:100:100"; }), "damaged (updates)"},
        {online([](json& j) { j["updates"] = "122:n:1:1:1:1 120:n:1:1:1:1"; }), "damaged (updates)"},
        {online([](json& j) { j["updates"] = "3000:n:1:1:1:1"; }), "damaged (updates)"},
        {online([](json& j) { j["updates"] = "120:n:100:100:100:100  122:l:1:1:1:1"; }), "damaged (updates)"},
        {online([](json& j) { j["side"] = false; }), "checksum"},
        {online([](json& j) {
             // Only the 97 of the third update becomes 96. Letters, order and frames stay valid,
             // so nothing but the checksum can tell.
             j["updates"] = "120:n:100:100:100:100 122:l:100:100:99:100 122:R:96:100:99:-2 2064:x:0:40:12:7";
         }),
         "checksum"},
        {local([](json& j) { j["version"] = "1"; }), "damaged (no version)"},
        {local([](json& j) { j.erase("seed"); }), "damaged (no seed)"},
        {local([](json& j) { j["seed"] = "-1"; }), "damaged (seed)"},
        {local([](json& j) { j["p1"]["skin"] = -3; }), "damaged (p1.skin)"},
        {local([](json& j) { j["mode"] = "online"; }), "damaged (mode)"},
        {local([](json& j) { j["inputs"] = "60l 48L"; }), "damaged (inputs)"},
        {local([](json& j) { j["inputs"] = "48X"; }), "damaged (inputs)"},
        {local([](json& j) { j["inputs"] = "3000L"; }), "damaged (inputs)"},
        {local([](json& j) { j["frames"] = 2063; }), "checksum"},
        {local([](json& j) { j["p2"]["ai"] = false; }), "checksum"},
        {local([](json& j) { j["result"]["cantRight"] = 0; }), "checksum"},
        {local([](json& j) { j["inputs"] = "48L 61l 400P 430V 500p 2000L 2000l"; }), "checksum"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 80));
        EXPECT_NE(refusal(c.text).find(c.reason), std::string::npos) << refusal(c.text);
    }
}

// Any one byte of the file changed: refused, or read as a file whose match is the same.
TEST(ReplayFileTest, AChangedByteIsRefusedOrLeavesTheMatchAlone) {
    const ReplayFile r = sample();
    const std::string text = r.toText();
    // The inputs are written as one run of 34 characters, from 48L to 2000l, which gives the range
    // checked below.
    const std::size_t inputsAt = text.find("48L");
    // A step of one often leaves a valid file: 48L becomes 49L, still before 60l, and must fail
    // all the same. Adding 0x40 turns a digit into a letter or other sign.
    for (std::size_t i = 0; i < text.size(); ++i)
        for (int delta : {1, -1, 0x40}) {
            std::string changed = text;
            changed[i] = static_cast<char>(changed[i] + delta);
            std::string why;
            auto read = ReplayFile::parse(changed, why);
            if (i >= inputsAt && i < inputsAt + 34) {
                EXPECT_FALSE(read) << "byte " << i << " of the inputs";
            }
            // Being read is allowed only if the checksum worked out from the fields read equals
            // that of the untouched match.
            if (read) {
                EXPECT_EQ(read->checksum(), r.checksum()) << "byte " << i;
            }
        }
}

TEST(ReplayFileTest, TheNewestAreKeptAndTheMarkedOnesSpared) {
    testsupport::FreshStore store("replays");
    ReplayFile r = sample();
    const std::string first = game::Replays::save(r);
    ASSERT_FALSE(first.empty());
    // Marked before the others are saved, since it is the oldest and would otherwise be the first
    // to go.
    ASSERT_TRUE(game::Replays::keep(first, true));
    std::vector<std::string> saved;
    // Three more than the limit, so exactly the first three unmarked replays have to go.
    for (int i = 0; i < game::Replays::DEFAULT_KEPT + 3; ++i) {
        // Gives each save a match of its own; the count only grows, so the inputs stay within it.
        r.frames = 2064 + i;
        saved.push_back(game::Replays::save(r));
        ASSERT_FALSE(saved.back().empty());
    }
    auto list = game::Replays::list();
    // The marked replay comes on top of the limit and takes no place from the unmarked ones.
    // Fatal, because the first and last entries are read next.
    ASSERT_EQ(list.size(), static_cast<std::size_t>(game::Replays::DEFAULT_KEPT + 1));
    EXPECT_EQ(list.front().file, saved.back()) << "newest first";
    EXPECT_EQ(list.back().file, first);
    EXPECT_TRUE(list.back().replay.kept);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(std::filesystem::exists(game::Replays::path(saved[i]))) << saved[i] << " pruned";
    // A damaged file in the folder is skipped, and never counted as a kept replay.
    ASSERT_TRUE(writeFile(game::Replays::path("Replays/replay-20000101-000000-01.json"), "{"));
    // The broken file neither adds an entry nor pushes one out.
    EXPECT_EQ(game::Replays::list().size(), list.size());
}

}  // namespace
