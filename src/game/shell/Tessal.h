#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/GamesService.h"
#include "engine/KeyValueStore.h"
#include "engine/Value.h"

namespace eng {
class DisplayObject;
}

namespace game {

// The platform-services facade: the local store, vibration, full screen and the games
// service (achievements and leaderboards).
class Tessal {
public:
    static Tessal& getInstance();

    // Where stores and other user data live; set from the command line before the
    // store is named, else the platform's per-user data folder.
    static void setDataDir(const std::string& dir);
    static const std::string& dataDir();

    void setStoreName(const std::string& name);
    void saveSO(const std::string& key, const eng::Value& v);
    eng::Value loadSO(const std::string& key);
    bool existSO(const std::string& key);
    // False when the key is absent, else the stored value.
    eng::Value safeLoad(const std::string& key);
    void clearSO();
    // The store itself, for the harness's dumps.
    eng::KeyValueStore& store();

    void vibrate(int ms);
    void setFullScreen(eng::DisplayObject& root);

    // Games service. Ids are the settings of the achievement and leaderboard roles.
    // Start-up: creates the connection when the device has the service; no sign-in.
    void createGPS();
    // Starts a sign-in; the callback runs once, on its first outcome.
    void singIn(std::function<void()> callback = nullptr);
    void unlockAchievement(const std::string& id);
    // Dropped while signed out.
    void submitScore(const std::string& id, long long score);
    // Signs in first when signed out, and opens the view when that attempt ends.
    void showLeaderboard(const std::string& id);
    void showAchievements();
    // The connection createGPS made (null when the device has no games service).
    const std::shared_ptr<eng::GamesService>& gamesService() const { return gps_; }
    void setGamesService(std::shared_ptr<eng::GamesService> service) { gps_ = std::move(service); }

    // Drops the open store and the games service (tests reopen with a new data folder).
    static void resetForTests();

private:
    std::string name_;
    std::unique_ptr<eng::KeyValueStore> store_;
    std::shared_ptr<eng::GamesService> gps_;
};

}  // namespace game
