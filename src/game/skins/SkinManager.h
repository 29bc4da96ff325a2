#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/skins/Skin.h"

namespace game {

// The fixed roster of characters, the unlocked list kept in the store under "skins",
// and the picks every selection screen makes from it.
class SkinManager {
    struct Key {
        explicit Key() = default;
    };

public:
    static constexpr int G_CLASSIC = 0;
    static constexpr int G_COMICS = 1;
    static constexpr int G_GAMES = 2;
    static constexpr int G_ANIME = 3;
    static constexpr int G_WORLD = 4;
    static constexpr int G_WEB = 5;
    static constexpr int G_MOVIES = 6;
    static constexpr int G_CARTOONS = 7;
    static constexpr int G_SPECIAL = 8;
    static constexpr int G_CHRISTMAS = 9;
    static constexpr int groupCant = 10;

    // Price given by every rebuild, and the flat price set by updateCost.
    static constexpr int buildCost = 500;
    static constexpr int flatCost = 1000;

    static SkinManager& getInstance();
    // Drops the instance; the next getInstance rebuilds from the store.
    static void resetForTests();

    explicit SkinManager(Key);

    // Forgets the unlocked list and rebuilds; after a wipe this writes the defaults again.
    void reset();

    std::string getGroupName(int group) const;
    // Group -1 is every character. Hidden ones are always left out.
    std::vector<SkinPtr> getAllSkins(int group = -1, bool onlyUnlocked = false) const;
    SkinPtr getSkin(int index, int group) const;
    SkinPtr getSkinById(int id) const;
    bool skinExist(int index, int group) const;

    SkinPtr getRandomSkin(int group = -1) const;
    SkinPtr getRandomIncludeLocked(int group = -1) const;
    static SkinPtr getRandomFromSet(const std::vector<SkinPtr>& set);
    // Members are found by identity; a record not in the set counts as position -1.
    static SkinPtr getNextFromSet(const SkinPtr& skin, const std::vector<SkinPtr>& set);
    static SkinPtr getPreviousFromSet(const SkinPtr& skin, const std::vector<SkinPtr>& set);

    bool buySkin(int id);
    void forceUnlock(int id);
    int getUnlockedCount();
    int getUnlockedCost() const;
    void updateCost();

private:
    void build();
    // Replaces the in-memory list with the stored one when there is one to read. A
    // damaged list is read as far as it goes and stays as stored until the next change.
    void reloadUnlocked();
    void applyUnlocked();
    void writeUnlocked();
    // Ids 0 and 1, then every other whole number of the list that can be read, in order.
    static std::vector<int> readIds(const std::string& text);

    static std::unique_ptr<SkinManager> instance_;
    std::vector<std::vector<SkinPtr>> groups_;
    std::vector<int> unlocked_;
};

}  // namespace game
