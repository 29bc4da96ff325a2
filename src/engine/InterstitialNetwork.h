#pragma once

#include <string>

#include "Events.h"

namespace eng {

// An interstitial ad network: one ad requested ahead, shown on demand.
class InterstitialNetwork {
public:
    virtual ~InterstitialNetwork() = default;
    virtual bool available() const = 0;
    virtual void init(const std::string& appId) = 0;
    virtual void request(const std::string& unitId) = 0;
    virtual bool loaded() const = 0;
    virtual void show() = 0;

    // The shown ad has been closed.
    Signal<> dismissed;
};

}  // namespace eng
