// Replays: a recorded match plays again frame for frame, and a file that is not
// a replay of this game, or not the one recorded, is never shown as one.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>

#include "GameFixture.h"
#include "TestSupport.h"
#include "app/HarnessCommands.h"
#include "app/ReplayOpener.h"
#include "engine/App.h"
#include "engine/DataFile.h"
#include "engine/Stage.h"
#include "engine/TextField.h"
#include "game/services/ShareNotice.h"
#include "game/shell/StringManager.h"
#include "game/levels/InputManager.h"
#include "game/levels/Level.h"
#include "game/levels/states/GamePlay.h"
#include "game/replays/Replay.h"
#include "game/replays/ReplayFile.h"
#include "game/replays/ReplayRecorder.h"
#include "game/replays/Replays.h"
#include "game/services/Multiplayer.h"

namespace {

using testsupport::writeFile;

using game::ReplayFile;
using nlohmann::json;
using Dumps = std::map<std::uint32_t, json>;

class ReplayTest : public gamefixture::GameFixture {
public:
    void TearDown() override {
        eng::App::setSpeed(1);
        GameFixture::TearDown();
        game::Multiplayer::resetForTests();
    }
    game::Level* level() { return dynamic_cast<game::Level*>(game::Game::instance->currentScreen()); }
    game::Replay* replay() { return dynamic_cast<game::Replay*>(game::Game::instance->currentScreen()); }
    void key(int code, bool down) {
        eng::KeyEvent k{code, down};
        app_->stage().key(k);
    }

    // A scripted person on the left against the computer: `person` runs before
    // every frame with the frame count of the match; stops when the match is over
    // (and its replay saved) or its screen is gone. The dump of every frame, by
    // match frame.
    Dumps play(const std::function<void(std::uint32_t)>& person, int limit = 12000) {
        game::Game::instance->goToScreen(
            "Level", {{"p1", {{"skin", 0}, {"name", "ANNA"}}}, {"p2", {{"skin", 1}, {"ai", true}}}});
        Dumps dumps;
        for (int i = 0; i < limit; ++i) {
            auto* l = level();
            if (l && l->_recorder) {
                if (!l->_recorder->file().empty()) break;
                person(l->_recorder->frame());
            } else if (!dumps.empty()) {
                break;  // left
            }
            frames(1);
            if ((l = level()) && l->_recorder) dumps[l->_recorder->frame()] = app::levelDump(*l);
        }
        return dumps;
    }
    Dumps watch(const std::string& file, int limit = 12000) {
        for (int i = 0; i < 600 && game::Game::instance->transitionRunning(); ++i) frames(1);
        game::Game::instance->goToScreen("Replay", {{"file", file}});
        Dumps dumps;
        for (int i = 0; i < limit; ++i) {
            frames(1);
            auto* r = replay();
            if (!r) continue;
            json dump = app::levelDump(*r);
            // A replay pays nothing: the prize is the one number it does not repeat.
            EXPECT_EQ(dump["prize"], 0);
            dumps[r->frame()] = dump;
            if (r->ended()) break;
        }
        return dumps;
    }
    // The replay of `file` played to its end, as recorded, showing every frame of
    // `played` as it was (but the prize: a replay pays nothing).
    ::testing::AssertionResult watchesAsPlayed(const std::string& file, const Dumps& played) {
        Dumps watched = watch(file);
        if (!replay() || !replay()->ended()) return ::testing::AssertionFailure() << "the replay did not end";
        if (!replay()->refusal().empty()) return ::testing::AssertionFailure() << replay()->refusal();
        for (const auto& [frame, dump] : played) {
            auto it = watched.find(frame);
            if (it == watched.end()) return ::testing::AssertionFailure() << "no frame " << frame;
            json expected = dump;
            expected["prize"] = 0;
            if (it->second != expected)
                return ::testing::AssertionFailure()
                       << "frame " << frame << ": " << it->second.dump() << " played as " << expected.dump();
        }
        return ::testing::AssertionSuccess();
    }
    // A finger down on an object at its centre, or up again.
    void touch(const eng::DisplayObjectPtr& o, bool down) {
        ASSERT_TRUE(o);
        eng::Rect r = o->getBounds();
        if (down)
            app_->stage().touchBegin(5, {r.cx(), r.cy()});
        else
            app_->stage().touchEnd(5, {r.cx(), r.cy()});
    }
    eng::DisplayObjectPtr popupPart(const char* name) {
        return game::PauseManager::getInstance().top()->getDescendant(name);
    }
    std::string newestFile() {
        auto all = game::Replays::list();
        return all.empty() ? "" : all.front().file;
    }
};

TEST_F(ReplayTest, PlaysEveryFrameAsItWasPlayed) {
    boot();
    struct Case {
        const char* name;
        std::function<void(ReplayTest&, std::uint32_t)> person;
        std::function<void(const Dumps& played, const ReplayFile& file)> check;
    };
    // Counters every attack and lets go before its pin breaks: rounds the person
    // wins untouched are perfect.
    auto counter = [](ReplayTest& t, std::uint32_t) {
        auto* play = dynamic_cast<game::GamePlay*>(t.level()->_currentState.get());
        bool pressed = t.level()->_input->left;
        if (!play) {
            if (pressed) t.key(game::InputManager::KEY_LEFT, false);
            return;
        }
        if (!pressed && play->rs == game::SideState::Attacking)
            t.key(game::InputManager::KEY_LEFT, true);
        else if (pressed && play->ls == game::SideState::Pinning && t.level()->fuerzaLeft < 40)
            t.key(game::InputManager::KEY_LEFT, false);
        else if (pressed && play->ls != game::SideState::Pinning)
            t.key(game::InputManager::KEY_LEFT, false);
    };
    // Presses for 20 frames out of every 90.
    auto rhythm = [](ReplayTest& t, std::uint32_t f) {
        if (f % 90 == 30) t.key(game::InputManager::KEY_LEFT, true);
        if (f % 90 == 50) t.key(game::InputManager::KEY_LEFT, false);
    };
    const Case cases[] = {
        {"knock-out", rhythm,
         [](const Dumps& played, const ReplayFile& file) {
             EXPECT_TRUE(played.rbegin()->second["matchOver"].get<bool>());
             EXPECT_TRUE(file.result.finished);
         }},
        {"perfect round", counter,
         [](const Dumps& played, const ReplayFile&) {
             const json& last = played.rbegin()->second;
             EXPECT_TRUE(last["matchOver"].get<bool>());
             EXPECT_GE(last["perfectLeft"].get<int>() + last["perfectRight"].get<int>(), 1);
         }},
        {"pause in the middle",
         [&rhythm](ReplayTest& t, std::uint32_t f) {
             rhythm(t, f);
             auto pauseButton = t.level()->_asset->getDescendant("hud.btBack");
             if (f == 400 || f == 401) t.touch(pauseButton, f == 400);
             // Pressed during the pause: ignored, and not recorded.
             if (f == 420) t.key(game::InputManager::KEY_LEFT, true);
             // The announcer switched off and on again in the pause.
             if (f >= 430 && f <= 433) t.touch(t.popupPart("toggleVoiceCommentaries"), f % 2 == 0);
             if (f == 500 || f == 501) t.touch(t.popupPart("yes"), f == 500);
             if (f == 600) t.key(game::InputManager::KEY_LEFT, false);
         },
         [](const Dumps& played, const ReplayFile& file) {
             EXPECT_TRUE(played.rbegin()->second["matchOver"].get<bool>());
             EXPECT_TRUE(played.at(450)["paused"].get<bool>());
             std::string codes;
             for (const auto& in : file.inputs)
                 if (in.frame >= 400 && in.frame <= 600) codes += static_cast<char>(in.code);
             // Pause, the announcer off and on, resume: the key pressed meanwhile
             // was not taken.
             EXPECT_EQ(codes.substr(codes.find('P'), 4), "PVVp");
         }},
        {"left before its end",
         [&rhythm](ReplayTest& t, std::uint32_t f) {
             rhythm(t, f);
             if (f == 700) t.key(eng::Stage::KEY_BACK, true);
         },
         [](const Dumps& played, const ReplayFile& file) {
             EXPECT_FALSE(played.rbegin()->second["matchOver"].get<bool>());
             EXPECT_FALSE(file.result.finished);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Dumps played = play([&](std::uint32_t f) { c.person(*this, f); });
        ASSERT_GT(played.size(), 300u);
        const std::string file = newestFile();
        ASSERT_FALSE(file.empty());
        std::string why;
        auto recorded = game::Replays::load(file, why);
        ASSERT_TRUE(recorded) << why;
        c.check(played, *recorded);
        ASSERT_TRUE(watchesAsPlayed(file, played));
        ASSERT_TRUE(open("Menu"));
    }
}

// A stand-in for the online service: an update every second frame, as the
// service's 30 a second against the game's 60, handed over where the network is
// read (right after the frame begins). Cycles of 20 updates of nobody pressing,
// the first player attacking, and the second pinning the first, until the first
// is out; then the final state for a while, and full health for the next round.
struct ScriptedService {
    int h1 = 100, h2 = 100, f1 = 100, f2 = 100, rest = 0, sent = 0;
    void step(std::uint32_t frame) {
        if (frame % 2) return;
        if (rest > 0 && --rest == 0) h1 = h2 = f1 = f2 = 100;
        const char* letter = "n";
        if (rest == 0) {
            static const char* cycle[] = {"n", "l", "R"};
            letter = cycle[(sent++ / 20) % 3];
            if (letter[0] == 'R') h1 = std::max(0, h1 - 3), f2 = std::max(0, f2 - 2);
            if (letter[0] == 'l') f1 = std::max(0, f1 - 1);
            if (h1 == 0) rest = 150;
        }
        // As the client hands an update to the match.
        if (auto deliver = game::Multiplayer::getInstance().update) deliver(letter, h1, h2, f1, f2);
    }
};

// An online match keeps a replay made of the updates it took, and playing it shows
// every frame the player saw: from either side of the service, to its end or left.
TEST_F(ReplayTest, AnOnlineMatchPlaysAgainFromTheUpdatesItTook) {
    boot();
    struct Case {
        const char* name;
        bool secondPlayer;
        std::uint32_t leaveAt;  // 0: played to its end
        bool localWins;
    };
    const Case cases[] = {
        {"first player", false, 0, false},
        {"second player", true, 0, true},
        {"left in the middle", false, 400, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game::Multiplayer::resetForTests();
        game::Multiplayer::getInstance().side = c.secondPlayer;
        game::Game::instance->goToScreen("OnlineLevel", {{"p1", {{"skin", 0}, {"name", "ANN"}}},
                                                         {"p2", {{"skin", 1}, {"name", "BOB"}}}});
        ScriptedService service;
        eng::Subscription network;
        bool listening = false;
        Dumps played;
        for (int i = 0; i < 12000; ++i) {
            auto* l = level();
            if (l && l->_recorder) {
                if (!l->_recorder->file().empty()) break;
                // After the recorder, which counts the frame first.
                if (!listening)
                    network = app_->stage().frameStart.connect([&] {
                        if (auto* now = level(); now && now->_recorder) service.step(now->_recorder->frame());
                    });
                listening = true;
                const std::uint32_t f = l->_recorder->frame();
                if (f % 50 == 10) key(game::InputManager::KEY_LEFT, true);
                if (f % 50 == 30) key(game::InputManager::KEY_LEFT, false);
                if (c.leaveAt && f == c.leaveAt) {
                    network.reset();
                    game::Game::instance->goToScreen("OnlineSelectCharacter");
                }
            } else if (!played.empty()) {
                break;
            }
            frames(1);
            if ((l = level()) && l->_recorder) played[l->_recorder->frame()] = app::levelDump(*l);
        }
        network.reset();
        ASSERT_GT(played.size(), 300u);
        const json& last = played.rbegin()->second;
        EXPECT_EQ(last["matchOver"].get<bool>(), c.leaveAt == 0);
        if (!c.leaveAt) {
            EXPECT_EQ(last["cantLeft"].get<int>(), c.localWins ? 2 : 0);
        }
        const std::string file = newestFile();
        std::string why;
        auto recorded = game::Replays::load(file, why);
        ASSERT_TRUE(recorded) << why;
        EXPECT_EQ(recorded->mode, "online");
        EXPECT_EQ(recorded->side, c.secondPlayer);
        EXPECT_FALSE(recorded->updates.empty());
        EXPECT_FALSE(recorded->inputs.empty());
        ASSERT_TRUE(watchesAsPlayed(file, played));
        ASSERT_TRUE(open("Menu"));
    }
}

TEST_F(ReplayTest, ControlsHoldDoubleAndSkipAndBackLeaves) {
    boot();
    Dumps played = play([&](std::uint32_t f) {
        if (f % 70 == 20) key(game::InputManager::KEY_LEFT, true);
        if (f % 70 == 45) key(game::InputManager::KEY_LEFT, false);
    });
    const std::string file = newestFile();
    ASSERT_FALSE(file.empty());
    for (int i = 0; i < 600 && game::Game::instance->transitionRunning(); ++i) frames(1);
    ASSERT_TRUE(open("Replay", {{"file", file}, {"back", "StatsScreen"}}));
    auto* r = replay();
    ASSERT_TRUE(r);
    auto at = r->frame();
    frames(10);
    EXPECT_EQ(r->frame(), at + 10);
    r->togglePause();
    frames(10);
    EXPECT_EQ(r->frame(), at + 10) << "held still";
    r->togglePause();
    r->toggleSpeed();
    frames(10);
    EXPECT_EQ(r->frame(), at + 30) << "two frames of the match a frame";
    // Shared beside the pictures, with the share notice naming the copy.
    r->share();
    ASSERT_TRUE(game::ShareNotice::showing());
    auto shared = std::filesystem::directory_iterator(std::filesystem::path(game::Tessal::dataDir()) / "Shared");
    ASSERT_NE(shared, std::filesystem::directory_iterator());
    const std::string copy = shared->path().string();
    EXPECT_NE(copy.find("wrendle-replay-"), std::string::npos);
    std::string why;
    auto sent = game::Replays::load(copy, why);
    ASSERT_TRUE(sent) << why;
    EXPECT_EQ(sent->checksum(), r->replay()->checksum());
    game::ShareNotice::showing()->close();
    r->skipToEnd();
    for (int i = 0; i < 100 && !r->ended(); ++i) frames(1);
    ASSERT_TRUE(r->ended());
    EXPECT_EQ(r->frame(), played.rbegin()->first);
    EXPECT_EQ(app::levelDump(*r)["healthRight"], played.rbegin()->second["healthRight"]);
    EXPECT_EQ(eng::App::speed(), 1) << "back to the normal pace at the end";
    EXPECT_EQ(r->refusal(), "");
    eng::KeyEvent back{eng::Stage::KEY_BACK, true};
    app_->stage().key(back);
    EXPECT_TRUE(untilScreen("StatsScreen"));
}

// The bar lies clear of everything the match pops up (the combo counters at their
// largest), and the match's own pause button is neither seen nor reached under it.
TEST_F(ReplayTest, TheBarCoversNoCounterAndHidesTheMatchPause) {
    boot();
    eng::Rect pauseButton;
    play([&](std::uint32_t f) {
        if (f == 300) pauseButton = level()->_asset->getDescendant("hud.btBack")->getBounds();
        if (f % 70 == 20) key(game::InputManager::KEY_LEFT, true);
        if (f % 70 == 45) key(game::InputManager::KEY_LEFT, false);
    });
    ASSERT_FALSE(pauseButton.empty());
    for (int i = 0; i < 600 && game::Game::instance->transitionRunning(); ++i) frames(1);
    ASSERT_TRUE(open("Replay", {{"file", newestFile()}}));
    frames(300);  // the HUD has come down
    auto* r = replay();
    ASSERT_TRUE(r);
    auto pause = r->getDescendant("hud.btBack");
    ASSERT_TRUE(pause);
    EXPECT_FALSE(pause->isVisible());
    for (auto* hit = app_->stage().hitTest({pauseButton.cx(), pauseButton.cy()}); hit; hit = hit->getParent())
        EXPECT_NE(hit, pause.get()) << "the match's pause button takes a touch";
    for (const char* counter : {"HitCountLeft", "HitCountRight"}) {
        SCOPED_TRACE(counter);
        auto clip = r->_asset->get<eng::MovieClip>(counter);
        ASSERT_TRUE(clip);
        eng::Rect reach;
        for (int f = 1; f <= clip->totalFrames(); ++f) {
            clip->gotoAndStop(f);
            reach = reach.united(clip->getBounds());
        }
        ASSERT_FALSE(reach.empty());
        for (const char* part : {"badge", "shareBT", "pauseBT", "speedBT", "skipBT", "backBT"}) {
            auto o = r->getDescendant(std::string("replayBar.") + part);
            ASSERT_TRUE(o) << part;
            EXPECT_TRUE(o->getBounds().intersected(reach).empty()) << part << " covers the counter";
        }
    }
}

// A file that is not a replay, and one whose match ends otherwise than recorded: never
// shown as the recorded match.
TEST_F(ReplayTest, RefusesAForeignFileAndTellsAReplayThatDoesNotEndAsRecorded) {
    boot();
    const std::string foreign = game::Replays::path("foreign.json");
    ASSERT_TRUE(writeFile(foreign, "{\"format\": \"elsewhere\"}"));
    ASSERT_TRUE(open("Replay", {{"file", foreign}}));
    ASSERT_TRUE(replay());
    EXPECT_NE(replay()->refusal().find("not a Wrendle replay"), std::string::npos);
    EXPECT_FALSE(replay()->replay());
    auto message = std::dynamic_pointer_cast<eng::TextField>(replay()->getDescendant("replayBar.message"));
    ASSERT_TRUE(message);
    EXPECT_TRUE(message->isVisible());
    EXPECT_NE(message->getText().find("not a Wrendle replay"), std::string::npos);
    frames(30);
    replay()->back();
    ASSERT_TRUE(untilScreen("Menu"));

    play([&](std::uint32_t f) {
        if (f % 70 == 20) key(game::InputManager::KEY_LEFT, true);
        if (f % 70 == 45) key(game::InputManager::KEY_LEFT, false);
    });
    std::string why;
    auto recorded = game::Replays::load(newestFile(), why);
    ASSERT_TRUE(recorded) << why;
    // A well-formed file of another match: the person's inputs are gone.
    recorded->inputs.clear();
    const std::string other = game::Replays::path("Replays/other.json");
    ASSERT_TRUE(writeFile(other, recorded->toText()));
    watch(other);
    ASSERT_TRUE(replay());
    EXPECT_TRUE(replay()->ended());
    EXPECT_NE(replay()->refusal(), "");
    auto said = std::dynamic_pointer_cast<eng::TextField>(replay()->getDescendant("replayBar.message"));
    ASSERT_TRUE(said);
    EXPECT_EQ(said->getText(), game::StringManager::getInstance().getString("REPLAY_MISMATCH"));
}

TEST_F(ReplayTest, AFileDroppedOnTheWindowOpensItsReplayOnceAScreenChangeIsOver) {
    boot();
    app::ReplayOpener opener(app_->stage());
    ASSERT_TRUE(open("Level", {{"p1", {{"skin", 0}, {"name", "ANNA"}}}, {"p2", {{"skin", 1}, {"ai", true}}}}));
    frames(300);
    ASSERT_TRUE(open("Menu"));  // a match left is kept too
    ASSERT_FALSE(newestFile().empty());
    const std::string file = game::Replays::path(newestFile());  // dropped files come whole

    // Dropped while the screen changes: the change would drop a request made now.
    game::Game::instance->goToScreen("Gallery");
    ASSERT_TRUE(game::Game::instance->transitionRunning());
    // The window's own event, as the system hands it (the fixture opens no window).
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0);
    struct Events {
        ~Events() { SDL_QuitSubSystem(SDL_INIT_EVENTS); }
    } events;
    SDL_Event ev{};
    ev.type = SDL_DROPFILE;
    ev.drop.file = SDL_strdup(file.c_str());
    ASSERT_EQ(SDL_PushEvent(&ev), 1);
    frames(1);
    EXPECT_TRUE(opener.pending());
    for (int i = 0; i < 600 && !replay(); ++i) frames(1);
    ASSERT_TRUE(replay());
    EXPECT_EQ(replay()->refusal(), "");
    ASSERT_TRUE(replay()->replay());
    EXPECT_EQ(replay()->replay()->p1.name, "ANNA");
    EXPECT_FALSE(opener.pending());
}

}  // namespace
