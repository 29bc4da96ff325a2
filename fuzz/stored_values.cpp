// Whatever typed values a store file may hand back under the game's keys: the
// character list, the ring balance, the statistics, the daily gift and the switches.
// The input is a list of records: a key (one byte, an index into KEYS), a type (one
// byte) and, for text, a length byte and the text; numbers take 8 bytes.

#include "FuzzSupport.h"

#include <cstring>

#include "engine/KeyValueStore.h"
#include "game/progress/Estadisticas.h"
#include "game/progress/RingManager.h"
#include "game/shell/Tessal.h"
#include "game/skins/SkinManager.h"

namespace {
const char* const KEYS[] = {"skins",    "rings",          "wins",       "losses",    "days",      "useless",
                            "perfects", "tournamentWins", "claimed",    "day",       "language",  "mute_music",
                            "mute_sfx", "mute_voices",    "oneDayNot",  "flappy",    "PromoNewCharacters"};
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    game::Tessal::setDataDir(fuzz::scratch());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto& store = game::Tessal::getInstance().store();
    store.clear();
    size_t at = 0;
    while (at + 2 <= size) {
        const std::string key = KEYS[data[at] % std::size(KEYS)];
        const int type = data[at + 1] % 4;
        at += 2;
        eng::Value v;
        if (type == 3) {
            if (at >= size) break;
            const size_t length = data[at++];
            const size_t n = std::min(length, size - at);
            v = std::string(reinterpret_cast<const char*>(data + at), n);
            at += n;
        } else {
            std::uint64_t bits = 0;
            size_t n = std::min<size_t>(8, size - at);
            std::memcpy(&bits, data + at, n);
            at += n;
            if (type == 0) v = (bits & 1) != 0;
            if (type == 1) v = static_cast<std::int64_t>(bits);
            if (type == 2) {
                double d;
                std::memcpy(&d, &bits, sizeof d);
                v = d;
            }
        }
        store.set(key, v);
    }
    game::SkinManager::resetForTests();
    auto& skins = game::SkinManager::getInstance();
    skins.getUnlockedCount();
    skins.getAllSkins(-1, true);
    game::RingManager::resetForTests();
    game::RingManager::getRings();
    game::Estadisticas::init();
    for (auto& [key, value] : store.all()) {
        eng::toInt(value);
        eng::toReal(value);
        eng::toText(value);
        eng::toBool(value);
    }
    return 0;
}
