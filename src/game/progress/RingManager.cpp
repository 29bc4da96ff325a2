#include "game/progress/RingManager.h"

#include <algorithm>
#include <limits>

#include "engine/Value.h"
#include "game/shell/Tessal.h"

namespace game {

namespace {

constexpr const char* kRingsKey = "rings";

int clampToInt(std::int64_t v) {
    return static_cast<int>(std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

}  // namespace

bool RingManager::started_ = false;
int RingManager::rings_ = 0;

std::int64_t RingManager::read() {
    Tessal& store = Tessal::getInstance();
    if (!started_) {
        started_ = true;
        if (!store.existSO(kRingsKey)) store.saveSO(kRingsKey, std::int64_t{startRings});
    }
    std::int64_t v = eng::toInt(store.loadSO(kRingsKey));
    rings_ = clampToInt(v);
    return v;
}

void RingManager::write(std::int64_t value) {
    rings_ = clampToInt(value);
    Tessal::getInstance().saveSO(kRingsKey, std::int64_t{rings_});
}

int RingManager::getRings() { return clampToInt(read()); }

void RingManager::addRings(int amount) { write(read() + amount); }

void RingManager::removeRings(int amount) { write(read() - amount); }

void RingManager::reset() {
    read();
    write(0);
}

void RingManager::resetForTests() {
    started_ = false;
    rings_ = 0;
}

}  // namespace game
