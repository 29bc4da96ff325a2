/*
 * Holds the single installed Hooks object; installing null puts the do-nothing base back, so get()
 * has one to return.
 */
#include "game/shell/Hooks.h"

namespace game {

namespace {
std::unique_ptr<Hooks>& installed() {
    static std::unique_ptr<Hooks> hooks = std::make_unique<Hooks>();
    return hooks;
}
}  // namespace

Hooks& Hooks::get() { return *installed(); }

void Hooks::install(std::unique_ptr<Hooks> hooks) { installed() = hooks ? std::move(hooks) : std::make_unique<Hooks>(); }

}  // namespace game
