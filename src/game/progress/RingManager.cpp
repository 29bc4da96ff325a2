/*
 * Changes the balance by reading the store, doing the sum in 64 bits and writing the clamped
 * result back, with rings_ keeping the latest figure. A registered counter listens to the stage's
 * frames and eases its text towards rings_, so a gain shows up without the code that paid it
 * knowing about counters. The records of running counts sit in one list, which keeps them alive
 * between frames.
 */
#include "game/progress/RingManager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/MovieClip.h"
#include "engine/Stage.h"
#include "engine/TextField.h"
#include "engine/Value.h"
#include "game/presentation/Efecto.h"
#include "game/presentation/SFX.h"
#include "game/shell/Game.h"
#include "game/shell/Tessal.h"

namespace game {

namespace {

constexpr const char* kRingsKey = "rings";

// One counting counter: its frame handler holds it weakly, so a destroyed screen
// ends the count on its own.
struct Counting : std::enable_shared_from_this<Counting> {
    std::weak_ptr<eng::Container> counter;
    eng::Subscription frame;
    // Set once the counter has been seen on stage, so one registered before it is added is not
    // dropped for being off stage.
    bool wasOnStage = false;
};

std::vector<std::shared_ptr<Counting>>& counting() {
    static std::vector<std::shared_ptr<Counting>> list;
    return list;
}

void forget(const Counting* c) {
    auto& list = counting();
    list.erase(std::remove_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; }), list.end());
}

}  // namespace

bool RingManager::started_ = false;
int RingManager::rings_ = 0;
double RingManager::transition_ = 0;

std::int64_t RingManager::read() {
    Tessal& store = Tessal::getInstance();
    // The starting balance is granted at the first read only: a key that goes missing later is not
    // refilled while started_ stays true.
    if (!started_) {
        started_ = true;
        if (!store.existSO(kRingsKey)) store.saveSO(kRingsKey, std::int64_t{startRings});
    }
    std::int64_t v = eng::toInt(store.loadSO(kRingsKey));
    rings_ = eng::clampToInt(v);
    return v;
}

void RingManager::write(std::int64_t value) {
    rings_ = eng::clampToInt(value);
    Tessal::getInstance().saveSO(kRingsKey, std::int64_t{rings_});
}

int RingManager::getRings() { return eng::clampToInt(read()); }

void RingManager::addRings(int amount) { write(read() + amount); }

void RingManager::removeRings(int amount) { write(read() - amount); }

void RingManager::reset() {
    read();
    write(0);
}

void RingManager::registerForTransition(const eng::ContainerPtr& counter) {
    if (!counter) return;
    auto amount = counter->get<eng::TextField>("ringsAmount");
    int balance = getRings();
    if (amount) amount->setText(std::to_string(balance));
    // The counters share this value, so registering another one restarts it from the current
    // balance.
    transition_ = balance;

    eng::Stage* stage = counter->getStage();
    if (!stage && Game::instance) stage = Game::instance->getStage();
    if (!stage || !amount) return;
    auto c = std::make_shared<Counting>();
    c->counter = counter;
    c->wasOnStage = counter->onStage();
    c->frame = stage->enterFrame.connect([raw = c.get()] {
        auto self = raw->shared_from_this();  // the handler may forget this record
        auto shown = self->counter.lock();
        if (!shown) {
            forget(raw);
            return;
        }
        bool gone = false;
        if (shown->onStage()) self->wasOnStage = true;
        else gone = self->wasOnStage;
        auto text = shown->get<eng::TextField>("ringsAmount");
        long long value = text ? std::atoll(text->getText().c_str()) : 0;
        if (text && value < rings_) {
            if (auto bg = shown->get<eng::MovieClip>("background")) bg->play();
            // Each step covers a quarter of the gap: from 100 to 200 the text shows 125, then 144
            // (143.75 rounded). Once the gap is down to 0.5, rounding gives 200, the text equals
            // rings_, and the test above fails from then on, so the bounce and sound come once.
            transition_ += (rings_ - transition_) * 0.25;
            long long now = static_cast<long long>(std::floor(transition_ + 0.5));
            text->setText(std::to_string(now));
            if (now == rings_) {
                Efecto::jumpRememberScale(shown);
                SFX::playSound("SFX_sparkling");
            }
        }
        if (gone) forget(raw);
    });
    counting().push_back(std::move(c));
}

void RingManager::resetForTests() {
    started_ = false;
    rings_ = 0;
    transition_ = 0;
    counting().clear();
}

}  // namespace game
