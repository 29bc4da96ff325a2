#pragma once

#include <memory>
#include <string>

#include "engine/KeyValueStore.h"
#include "engine/Value.h"

namespace eng {
class DisplayObject;
}

namespace game {

// The platform-services facade: the local store, vibration and full screen.
class Tessal {
public:
    static Tessal& getInstance();

    // Where stores live; set from the command line before the store is named.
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

    // Drops the open store (tests reopen with a new data folder).
    static void resetForTests();

private:
    std::string name_;
    std::unique_ptr<eng::KeyValueStore> store_;
};

}  // namespace game
