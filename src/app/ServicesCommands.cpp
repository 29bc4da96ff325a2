/*
 * Lets scripts drive ads, achievements, leaderboards and sharing, and read back what came of it.
 * Commands go through the same service objects as the game, while dumps report their state. Two
 * file-wide counters link the sides: callbacks passed in by "ad-show" and "share-screen" raise
 * them, and the "callbacks" dump shows them. They are not reset here, so scripts should compare
 * differences.
 */
#include "app/HarnessCommands.h"

#include "engine/LocalGamesService.h"
#include "engine/Stage.h"
#include "game/services/AdManager.h"
#include "game/services/HouseAd.h"
#include "game/services/Social.h"
#include "game/shell/Game.h"
#include "game/shell/Tessal.h"

namespace app {

using nlohmann::json;
using namespace game;

namespace {

// How often the callbacks of the harness's own calls have run.
int rewards = 0, sharesClosed = 0;

// Null when there is no games service or it is of another kind; callers then leave their lists
// empty.
eng::LocalGamesService* localGames() {
    return dynamic_cast<eng::LocalGamesService*>(Tessal::getInstance().gamesService().get());
}

}  // namespace

void addServicesCommands(eng::Harness& h) {
    // Shared by the two commands below, which differ only in whether the ad counts as watched to
    // the end. Ending an ad when none shows is a script error.
    auto endAd = [&h](bool completed) {
        auto* ad = HouseAd::showing();
        if (!ad) h.fail(std::string(completed ? "ad-finish" : "ad-close") + ": no ad is showing");
        ad->finish(completed);
    };
    h.addCommand("ad-finish", [endAd](const std::string&) { endAd(true); });
    h.addCommand("ad-close", [endAd](const std::string&) { endAd(false); });
    // The calls the screens make, for scripts that test the services on their own.
    h.addCommand("ad-show", [](const std::string&) {
        AdManager::getInstance().showFullScreenAd([] { ++rewards; });
    });
    h.addCommand("show-achievements", [](const std::string&) { Tessal::getInstance().showAchievements(); });
    h.addCommand("show-leaderboard", [&h](const std::string& a) {
        if (a.empty()) h.malformed("show-leaderboard takes a leaderboard id");
        Tessal::getInstance().showLeaderboard(a);
    });
    h.addCommand("submit-score", [&h](const std::string& a) {
        auto sp = a.find(' ');
        char* end = nullptr;
        // The score is read after the first space and must reach the end of the text: "board 120"
        // gives 120, while "board 12x" stops at the x and is malformed. Without a space nothing is
        // parsed.
        long long score = sp == std::string::npos ? 0 : std::strtoll(a.c_str() + sp + 1, &end, 10);
        if (sp == std::string::npos || !end || *end) h.malformed("submit-score takes ID SCORE");
        Tessal::getInstance().submitScore(a.substr(0, sp), score);
    });
    h.addCommand("share-screen", [&h](const std::string& a) {
        if (!Game::instance) h.fail("share-screen: no game");
        // Splits at the first bar: "Hi|Look" passes "Hi" and "Look". Without a bar the whole text
        // is the first part and the second is empty.
        auto bar = a.find('|');
        Social::getInstance().shareScreenshot(*Game::instance, a.substr(0, bar),
                                              bar == std::string::npos ? "" : a.substr(bar + 1),
                                              [] { ++sharesClosed; });
    });

    h.addDump("ads", [](const std::string&) -> json {
        auto* ad = HouseAd::showing();
        if (!ad) return {{"showing", false}};
        return {{"showing", true}, {"promotion", ad->promotion()}, {"secondsLeft", ad->secondsLeft()}};
    });
    h.addDump("callbacks", [](const std::string&) -> json {
        return {{"rewards", rewards}, {"sharesClosed", sharesClosed}};
    });
    h.addDump("achievements", [](const std::string&) -> json {
        auto& gps = Tessal::getInstance().gamesService();
        json ids = json::array();
        if (auto* local = localGames())
            for (auto& a : local->unlocked()) ids.push_back(a.id);
        // "available" separates a missing service from one that is not signed in, as "signedIn" is
        // false for both.
        return {{"available", gps != nullptr}, {"signedIn", gps && gps->signedIn()}, {"unlocked", ids}};
    });
    h.addDump("leaderboards", [](const std::string&) -> json {
        json out = json::object();
        if (auto* local = localGames())
            for (auto& board : local->boards()) out[board] = local->scores(board);
        return out;
    });
    h.addDump("shares", [](const std::string&) -> json {
        json out = json::array();
        for (auto& s : Social::getInstance().takeShares()) {
            // A saved share names its image and text files; a failed one carries the error
            // instead, so test "saved" before reading either.
            json j = {{"saved", s.saved}, {"subject", s.subject}, {"message", s.message}};
            if (s.saved) {
                j["image"] = s.file;
                j["text"] = s.textFile;
            } else {
                j["error"] = s.error;
            }
            out.push_back(j);
        }
        return out;
    });
}

}  // namespace app
