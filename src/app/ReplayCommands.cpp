/*
 * Lets a script inspect saved replays and the one on screen, and mark a saved one as kept.
 * `replays` reads the stored list, `replay` reads the current screen, and `replay-keep` is the
 * only one that asks for a change.
 */
#include "app/HarnessCommands.h"

#include "engine/App.h"
#include "game/replays/Replay.h"
#include "game/replays/Replays.h"
#include "game/shell/Game.h"

namespace app {

using nlohmann::json;
using namespace game;

namespace {

json participant(const ReplayFile::Participant& p) { return {{"skin", p.skin}, {"name", p.name}, {"ai", p.ai}}; }

json result(const ReplayFile::Result& r) {
    return {{"finished", r.finished}, {"cantLeft", r.cantLeft}, {"cantRight", r.cantRight}};
}

}  // namespace

void addReplayCommands(eng::Harness& h) {
    h.addDump("replays", [](const std::string&) -> json {
        // Starting from an array makes an empty list print as [] and not as null.
        json out = json::array();
        for (const auto& e : Replays::list())
            out.push_back({{"file", e.file},
                           {"date", e.replay.date},
                           {"mode", e.replay.mode},
                           {"p1", participant(e.replay.p1)},
                           {"p2", participant(e.replay.p2)},
                           {"result", result(e.replay.result)},
                           {"frames", e.replay.frames},
                           {"inputs", e.replay.inputs.size()},
                           {"kept", e.replay.kept}});
        return out;
    });
    h.addDump("replay", [&h](const std::string&) -> json {
        auto* replay = dynamic_cast<Replay*>(Game::instance ? Game::instance->currentScreen() : nullptr);
        if (!replay) h.fail("dump replay: the current screen is not a replay");
        // The file is optional: without one, `playing` is false and `frames` is null, while the
        // other values still come from the screen.
        const auto& file = replay->replay();
        return {{"playing", file.has_value()},
                {"frame", replay->frame()},
                {"frames", file ? json(file->frames) : json(nullptr)},
                {"ended", replay->ended()},
                {"paused", replay->paused()},
                {"speed", replay->speed()},
                {"stepsPerFrame", eng::App::speed()},
                {"refusal", replay->refusal().empty() ? json(nullptr) : json(replay->refusal())}};
    });
    h.addCommand("replay-keep", [&h](const std::string& a) {
        // Splits at the first space. "a.rep" alone means true and "a.rep false" means false, but
        // "my a.rep" gives the flag "a.rep" and is malformed, so a name with a space cannot be
        // given here.
        auto sp = a.find(' ');
        std::string file = a.substr(0, sp);
        std::string flag = sp == std::string::npos ? "true" : a.substr(sp + 1);
        if (file.empty() || (flag != "true" && flag != "false")) h.malformed("replay-keep takes FILE [true|false]");
        // A well-formed command can still fail here, when Replays cannot mark that file; this is
        // reported as a failure, not as bad syntax.
        if (!Replays::keep(file, flag == "true")) h.fail("replay-keep: cannot mark " + file);
    });
}

}  // namespace app
