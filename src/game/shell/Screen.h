#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/Container.h"

namespace game {

// Base of every screen: a display container built from its class with an optional
// parameter object. The root calls init() once it is on the display tree, update()
// once per frame while it is current, and destroy() before removing it.
class Screen : public eng::Container {
public:
    explicit Screen(nlohmann::json params = nullptr) : params_(std::move(params)) {}
    // The screen's class name, as the harness and the analytics know it.
    virtual std::string className() const = 0;
    // The screen-view name: the folder and the class joined by two colons.
    virtual std::string analyticsName() const { return "screens::" + className(); }

    virtual void init() {}
    virtual void update() {}
    virtual void destroy() {}
    virtual void onBackButton();
    // The language has changed under the screen (the options popup): it shows its
    // texts anew. Default: nothing.
    virtual void updateLanguague() {}

    void goToScreen(const std::string& screenClass, nlohmann::json params = nullptr);
    const nlohmann::json& params() const { return params_; }

    const char* typeName() const override { return "Screen"; }

private:
    nlohmann::json params_;
};

using ScreenPtr = std::shared_ptr<Screen>;

}  // namespace game
