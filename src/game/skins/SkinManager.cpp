/*
 * Builds the character records from a constant table and lays the stored list of unlocked ids over
 * them. A build replaces the records in groups_ with new ones, writes the default list if the
 * store has none, reads the list into unlocked_ and marks the characters it names. Buying and
 * unlocking add an id to the list, store it and build again, so a SkinPtr taken earlier still
 * points to a valid but outdated record. The set functions compare pointers, so a set and its
 * current member should come from the same build.
 */
#include "game/skins/SkinManager.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/Random.h"
#include "engine/Value.h"
#include "game/progress/RingManager.h"
#include "game/shell/StringManager.h"
#include "game/shell/Tessal.h"

namespace game {

namespace {

struct RosterEntry {
    int id;
    int group;
    int handFrame;
    const char* frame;  // costume frame label
    const char* name;   // display name; empty means the frame label
    bool hidden;
};

using S = SkinManager;

// In ascending id order, which is also the order inside each group.
constexpr RosterEntry kRoster[] = {
    {0, S::G_CLASSIC, 1, "Thumbo", "", false},
    {1, S::G_CLASSIC, 2, "Pollex", "", false},
    {2, S::G_CLASSIC, 2, "Ninja", "", false},
    {6, S::G_WORLD, 3, "Mariachi", "", false},
    {7, S::G_WORLD, 3, "Gaucho", "", false},
    {8, S::G_WORLD, 1, "Bagpiper", "", false},
    {9, S::G_WORLD, 2, "Flamenco", "Flamenco Dancer", false},
    {10, S::G_WORLD, 1, "Yodeler", "", false},
    {11, S::G_COMICS, 2, "CaptainKnuckle", "Captain Knuckle", false},
    {12, S::G_CLASSIC, 3, "Samurai", "", false},
    {13, S::G_WEB, 3, "KeyboardWarrior", "Keyboard Warrior", false},
    {14, S::G_GAMES, 2, "PixelHero", "Pixel Hero", false},
    {15, S::G_WORLD, 2, "Gondolier", "", false},
    {16, S::G_WORLD, 1, "RoyalGuard", "Royal Guard", false},
    {17, S::G_GAMES, 2, "DungeonRogue", "Dungeon Rogue", false},
    {18, S::G_GAMES, 3, "OrbitCadet", "Orbit Cadet", false},
    {19, S::G_COMICS, 3, "NightMoth", "Night Moth", false},
    {20, S::G_COMICS, 2, "Sparkwire", "", false},
    {21, S::G_COMICS, 1, "ThunderMitt", "Thunder Mitt", false},
    {22, S::G_CLASSIC, 1, "Boxer", "", false},
    {23, S::G_CLASSIC, 3, "Luchador", "", false},
    {25, S::G_CLASSIC, 2, "Viking", "", false},
    {26, S::G_CLASSIC, 1, "Pirate", "", false},
    {27, S::G_ANIME, 1, "MagicalGirl", "Magical Girl", false},
    {28, S::G_ANIME, 1, "MechaPilot", "Mecha Pilot", false},
    {29, S::G_ANIME, 1, "SchoolHero", "School Hero", false},
    {30, S::G_CARTOONS, 6, "GummyBlob", "Gummy Blob", false},
    {31, S::G_CARTOONS, 6, "Doodle", "", false},
    {32, S::G_CLASSIC, 10, "Golem", "", false},
    {33, S::G_WORLD, 3, "Capoeirista", "", false},
    {34, S::G_WORLD, 3, "Pharaoh", "", false},
    {35, S::G_MOVIES, 2, "SecretAgent", "Secret Agent", false},
    {36, S::G_WEB, 1, "SelfieStick", "Selfie Stick", false},
    {37, S::G_GAMES, 7, "ArcadeBot", "Arcade Bot", false},
    {38, S::G_MOVIES, 10, "Zombie", "", false},
    {39, S::G_MOVIES, 5, "Martian", "", false},
    {40, S::G_CLASSIC, 1, "Knight", "", false},
    {41, S::G_WORLD, 3, "Maharaja", "", false},
    {42, S::G_ANIME, 2, "Ronin", "", false},
    {43, S::G_ANIME, 3, "Kitsune", "", false},
    {44, S::G_ANIME, 1, "Chibi", "", false},
    {45, S::G_WORLD, 3, "Kabuki", "", false},
    {46, S::G_CLASSIC, 1, "Gladiator", "", false},
    {47, S::G_COMICS, 1, "CrimsonCape", "Crimson Cape", false},
    {48, S::G_COMICS, 14, "Boulderback", "", false},
    {49, S::G_MOVIES, 3, "MobBoss", "Mob Boss", false},
    {50, S::G_WEB, 1, "ViralDance", "Viral Dance", false},
    {51, S::G_GAMES, 2, "RacerAce", "Racer Ace", false},
    {52, S::G_CLASSIC, 2, "Karateka", "", false},
    {53, S::G_CLASSIC, 3, "Sumo", "", false},
    {54, S::G_MOVIES, 1, "ActionHero", "Action Hero", false},
    {55, S::G_CLASSIC, 1, "Cowboy", "", false},
    {56, S::G_SPECIAL, 2, "GoldenThumb", "Golden Thumb", true},
    {57, S::G_CLASSIC, 3, "Barbarian", "", false},
    {58, S::G_WORLD, 2, "Cossack", "", false},
    {59, S::G_WORLD, 1, "Musher", "", false},
    {60, S::G_GAMES, 3, "TreasureHunter", "Treasure Hunter", false},
    {61, S::G_GAMES, 2, "Spellslinger", "", false},
    {62, S::G_CARTOONS, 6, "Rubberhose", "", false},
    {63, S::G_ANIME, 1, "Rival", "", false},
    {64, S::G_WEB, 4, "CatVideo", "Cat Video", false},
    {65, S::G_ANIME, 1, "Sensei", "", false},
    {66, S::G_WORLD, 1, "Lumberjack", "", false},
    {67, S::G_CHRISTMAS, 3, "Santa", "", false},
    {68, S::G_CHRISTMAS, 3, "Elf", "", false},
    {69, S::G_CHRISTMAS, 1, "Snowman", "", false},
    {70, S::G_CHRISTMAS, 4, "Reindeer", "", false},
    {71, S::G_CHRISTMAS, 2, "Gingerbread", "", false},
    {72, S::G_CHRISTMAS, 6, "Nutcracker", "", false},
    {73, S::G_CHRISTMAS, 7, "ChristmasTree", "Christmas Tree", false},
    {74, S::G_CHRISTMAS, 10, "Krampus", "", false},
    {75, S::G_GAMES, 1, "Speedrunner", "", false},
    {76, S::G_GAMES, 1, "FinalBoss", "Final Boss", false},
    {77, S::G_GAMES, 6, "Glitch", "", false},
    {78, S::G_GAMES, 2, "LastLife", "Last Life", false},
    {79, S::G_GAMES, 3, "Joypad", "", false},
    {80, S::G_GAMES, 4, "PotionBrewer", "Potion Brewer", false},
    {81, S::G_GAMES, 1, "HighScore", "High Score", false},
    {82, S::G_MOVIES, 4, "Werewolf", "", false},
    {83, S::G_CARTOONS, 1, "NoodleBowl", "Noodle Bowl", false},
    {84, S::G_MOVIES, 3, "StuntDouble", "Stunt Double", false},
    {100, S::G_COMICS, 1, "MaskedComet", "Masked Comet", false},
    {101, S::G_COMICS, 3, "SteelVisor", "Steel Visor", false},
    {150, S::G_WEB, 1, "MemeFace", "Meme Face", false},
};

// Under another key the saved lists would look absent, and the next build would start again from
// the defaults.
constexpr const char* kSkinsKey = "skins";

// Needs a size above 0: for an empty set size - 1 wraps to the largest value, and the index
// returned would be 0, outside the set.
std::size_t randomIndex(std::size_t size) {
    // The product can round up to size itself for the largest draws.
    auto i = static_cast<std::size_t>(eng::Random::next() * static_cast<double>(size));
    return std::min(i, size - 1);
}

// Draws until an unlocked member comes up. A set without one would never end, so it
// gives its first member instead (null when empty).
SkinPtr drawUnlocked(const std::vector<SkinPtr>& set) {
    if (std::none_of(set.begin(), set.end(), [](const SkinPtr& s) { return !s->locked; }))
        return set.empty() ? nullptr : set.front();
    for (;;) {
        const SkinPtr& s = set[randomIndex(set.size())];
        if (!s->locked) return s;
    }
}

// Compares pointers, not ids, so a record from before a rebuild is not found in a newer set and
// gives -1.
int positionIn(const SkinPtr& skin, const std::vector<SkinPtr>& set) {
    auto it = std::find(set.begin(), set.end(), skin);
    return it == set.end() ? -1 : static_cast<int>(it - set.begin());
}

}  // namespace

std::unique_ptr<SkinManager> SkinManager::instance_;

// The first call runs a whole build, so it already reads the store and may write the default list.
SkinManager& SkinManager::getInstance() {
    if (!instance_) instance_ = std::make_unique<SkinManager>(Key{});
    return *instance_;
}

// A reference kept from getInstance dangles after this, while SkinPtr records that callers hold
// stay alive.
void SkinManager::resetForTests() { instance_.reset(); }

// make_unique needs a public constructor. Key keeps it closed to others: the type is private, and
// its explicit constructor stops a plain {} from standing in for one.
SkinManager::SkinManager(Key) { build(); }

// The list must be cleared first: build appends 0 and 1 to what is there when the store has no
// list, so after a wipe the old ids would be written back.
void SkinManager::reset() {
    unlocked_.clear();
    build();
}

// Makes new records, which also puts prices back to buildCost. A caller that wants the flat price
// has to call updateCost afterwards.
void SkinManager::build() {
    groups_.assign(groupCant, {});
    for (const RosterEntry& e : kRoster) {
        auto skin = std::make_shared<Skin>();
        skin->frame = e.frame;
        // An empty display name is recognised by its first character being the terminator; the
        // frame label is then shown, as for "Ninja".
        skin->name = *e.name ? e.name : e.frame;
        skin->id = e.id;
        skin->group = e.group;
        skin->handFrame = e.handFrame;
        skin->hidden = e.hidden;
        // The group's size before the push is the new member's position: ids 0, 1, 2 and 12 get 0,
        // 1, 2 and 3 in G_CLASSIC. getSkin relies on this match.
        skin->index = static_cast<int>(groups_[e.group].size());
        skin->locked = e.id != 0 && e.id != 1;
        skin->cost = buildCost;
        groups_[e.group].push_back(std::move(skin));
    }
    if (!Tessal::getInstance().existSO(kSkinsKey)) {
        unlocked_.push_back(0);
        unlocked_.push_back(1);
        writeUnlocked();
    }
    // The order matters: applyUnlocked works from unlocked_, which must first hold the stored ids.
    // All new records but 0 and 1 are locked until then.
    reloadUnlocked();
    applyUnlocked();
}

// The result starts with 0 and 1 and keep skips them later, so both stand in the list exactly once
// whatever the text holds.
std::vector<int> SkinManager::readIds(const std::string& text) {
    std::vector<int> ids = {0, 1};
    auto keep = [&ids](double v) {
        // The range is checked before the cast, since converting a double outside int's range is
        // undefined. 7.0 passes as 7; 7.5 and NaN fail the floor test.
        if (std::floor(v) != v || v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
            return;
        int id = static_cast<int>(v);
        if (id != 0 && id != 1) ids.push_back(id);
    };
    // With exceptions turned off, bad text gives a discarded value instead of throwing. A valid
    // document that is not an array leaves just the two defaults.
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (!doc.is_discarded()) {
        if (doc.is_array())
            for (const auto& v : doc)
                if (v.is_number()) keep(v.get<double>());
        return ids;
    }
    // Not a whole document, such as a list cut off: read the elements up to where it ends.
    std::size_t open = text.find_first_not_of(" \t\r\n");
    if (open == std::string::npos || text[open] != '[') return ids;
    // Without a closing bracket find gives npos, and min turns that into the end of the text.
    std::size_t end = std::min(text.find(']', open), text.size());
    // For "[0,1,12," the end is 8 and the elements start at 1, 3 and 5; the next start, 8, ends
    // the loop with 0, 1 and 12 read.
    for (std::size_t at = open + 1; at < end;) {
        std::size_t comma = std::min(text.find(',', at), end);
        std::size_t first = text.find_first_not_of(" \t\r\n", at);
        std::size_t last = text.find_last_not_of(" \t\r\n", comma - 1);
        double v = 0;
        // In a blank element the first non-space character is at the comma or beyond, or there is
        // none, so it is passed over.
        if (first < comma && last != std::string::npos && last >= first) {
            const std::size_t length = last + 1 - first;
            // The number has to fill the whole trimmed element; one with other characters after it
            // is dropped and reading goes on with the next.
            if (eng::readReal(std::string_view(text).substr(first, length), v) == length) keep(v);
        }
        at = comma + 1;
    }
    return ids;
}

// An absent key or an empty text leaves the list in memory as it is. Any other text replaces it,
// at worst with 0 and 1 alone.
void SkinManager::reloadUnlocked() {
    Tessal& store = Tessal::getInstance();
    if (!store.existSO(kSkinsKey)) return;
    std::string text = eng::toText(store.loadSO(kSkinsKey));
    if (!text.empty()) unlocked_ = readIds(text);
}

// Only ever unlocks; locking again takes a build. Clearing hidden lets an unlocked secret
// character such as id 56 appear in getAllSkins. An id the roster lacks is skipped but stays in
// the list.
void SkinManager::applyUnlocked() {
    for (int id : unlocked_) {
        if (SkinPtr skin = getSkinById(id)) {
            skin->locked = false;
            skin->hidden = false;
        }
    }
}

// The list is stored as one JSON text, such as "[0,1,12]", the form readIds takes apart.
void SkinManager::writeUnlocked() {
    Tessal::getInstance().saveSO(kSkinsKey, nlohmann::json(unlocked_).dump());
}

// The text key is built from the number: group 3 looks up "G_3", a negative group "ALL".
std::string SkinManager::getGroupName(int group) const {
    return StringManager::getInstance().getString(group >= 0 ? "G_" + std::to_string(group)
                                                             : std::string("ALL"));
}

// Any negative group means every group, in group order. A number of groupCant or more gives an
// empty list.
std::vector<SkinPtr> SkinManager::getAllSkins(int group, bool onlyUnlocked) const {
    std::vector<SkinPtr> out;
    auto take = [&](const std::vector<SkinPtr>& members) {
        for (const SkinPtr& s : members)
            if (!s->hidden && !(onlyUnlocked && s->locked)) out.push_back(s);
    };
    if (group < 0) {
        for (const auto& members : groups_) take(members);
    } else if (group < groupCant) {
        take(groups_[group]);
    }
    return out;
}

// The index counts hidden and locked members too, so it can differ from a position in a
// getAllSkins list.
SkinPtr SkinManager::getSkin(int index, int group) const {
    if (!skinExist(index, group)) return nullptr;
    return groups_[group][index];
}

// Finds hidden and locked characters as well, and gives null for an id the roster skips, such as
// 3.
SkinPtr SkinManager::getSkinById(int id) const {
    for (const auto& members : groups_)
        for (const SkinPtr& s : members)
            if (s->id == id) return s;
    return nullptr;
}

bool SkinManager::skinExist(int index, int group) const {
    return group >= 0 && group < groupCant && index >= 0 &&
           index < static_cast<int>(groups_[group].size());
}

// The set holds locked members too, so a group with none unlocked gives its first: G_CHRISTMAS on
// a new store gives Santa, still locked. A group with only hidden members gives null.
SkinPtr SkinManager::getRandomSkin(int group) const { return drawUnlocked(getAllSkins(group)); }

SkinPtr SkinManager::getRandomIncludeLocked(int group) const {
    std::vector<SkinPtr> all = getAllSkins(group);
    if (all.empty()) return nullptr;
    return all[randomIndex(all.size())];
}

SkinPtr SkinManager::getRandomFromSet(const std::vector<SkinPtr>& set) { return drawUnlocked(set); }

// Position -1 becomes 0, so an unknown record leads to the first member. In a set of three,
// position 2 gives 3 % 3 = 0 and wraps to the start.
SkinPtr SkinManager::getNextFromSet(const SkinPtr& skin, const std::vector<SkinPtr>& set) {
    if (set.empty()) return nullptr;
    int n = static_cast<int>(set.size());
    return set[(positionIn(skin, set) + 1) % n];
}

// In C++ the remainder of a negative number is negative, hence the added n: from position 0 of
// three, (-1 + 3) % 3 = 2, the last member.
SkinPtr SkinManager::getPreviousFromSet(const SkinPtr& skin, const std::vector<SkinPtr>& set) {
    if (set.empty()) return nullptr;
    int n = static_cast<int>(set.size());
    // A true modulo: position -1 lands on size - 2, and a one-member set stays in range.
    return set[((positionIn(skin, set) - 1) % n + n) % n];
}

// Refuses an unknown id or a price above the rings held; rings equal to the price are enough.
bool SkinManager::buySkin(int id) {
    SkinPtr skin = getSkinById(id);
    if (!skin || skin->cost > RingManager::getRings()) return false;
    {
        // The price and the unlock are stored together or not at all.
        eng::KeyValueStore::Batch batch(Tessal::getInstance().store());
        RingManager::removeRings(skin->cost);
        skin->locked = false;
        // The id is added to the list as stored, so the write that follows does not replace it
        // with an older copy from memory.
        reloadUnlocked();
        unlocked_.push_back(id);
        writeUnlocked();
    }
    build();
    // Must come after build, which has just put every price back to 500.
    updateCost();
    return true;
}

// Takes no rings and ignores an unknown id. An id already listed is not added again and causes no
// write here.
void SkinManager::forceUnlock(int id) {
    SkinPtr skin = getSkinById(id);
    if (!skin) return;
    skin->locked = false;
    reloadUnlocked();
    if (std::find(unlocked_.begin(), unlocked_.end(), id) == unlocked_.end()) {
        unlocked_.push_back(id);
        writeUnlocked();
    }
    // Marks the present records, which callers may still hold, before build swaps them for new
    // ones.
    applyUnlocked();
    build();
}

// Counts the ids in the list, not the records. Without a stored list the answer is 2, for the
// characters that start unlocked.
int SkinManager::getUnlockedCount() {
    if (!Tessal::getInstance().existSO(kSkinsKey)) return 2;
    reloadUnlocked();
    return static_cast<int>(unlocked_.size());
}

// Sums current prices, not what was paid: two unlocked at 500 give 1000, and after one purchase
// three at 1000 give 3000.
int SkinManager::getUnlockedCost() const {
    int total = 0;
    for (const auto& members : groups_)
        for (const SkinPtr& s : members)
            if (!s->locked) total += s->cost;
    return total;
}

// Covers locked and hidden characters too, and lasts until the next build.
void SkinManager::updateCost() {
    for (const auto& members : groups_)
        for (const SkinPtr& s : members) s->cost = flatCost;
}

}  // namespace game
