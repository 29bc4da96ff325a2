#include "engine/NetLoop.h"

#include <emscripten/eventloop.h>

#include <utility>
#include <vector>

namespace eng {

namespace {
std::vector<std::function<void()>>& posted() {
    static std::vector<std::function<void()>> list;
    return list;
}
}  // namespace

void NetLoop::poll() {
    // Handlers posted while these run wait for the next poll.
    auto ready = std::exchange(posted(), {});
    for (auto& fn : ready) fn();
}

void NetLoop::post(std::function<void()> fn) { posted().push_back(std::move(fn)); }

// The page's own timers; their callbacks run between frames, on the display thread.
struct NetTimer::Impl {
    long id = 0;
    std::function<void()> fire;

    static void onTimeout(void* data) {
        auto* self = static_cast<Impl*>(data);
        self->id = 0;
        auto fire = std::move(self->fire);
        fire();
    }
};

NetTimer::NetTimer() : impl_(std::make_unique<Impl>()) {}
NetTimer::~NetTimer() { cancel(); }

void NetTimer::start(int ms, std::function<void()> fire) {
    cancel();
    impl_->fire = std::move(fire);
    impl_->id = emscripten_set_timeout(&Impl::onTimeout, ms, impl_.get());
}

void NetTimer::cancel() {
    if (impl_->id) emscripten_clear_timeout(impl_->id);
    impl_->id = 0;
    impl_->fire = nullptr;
}

}  // namespace eng
