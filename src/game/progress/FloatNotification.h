#pragma once

#include <string>

#include "engine/Container.h"
#include "engine/MovieClip.h"

namespace game {

// A short animated notice over everything. Each frame it moves itself to the top of
// its parent; when its animation ends it removes itself.
class FloatNotification : public eng::Container {
public:
    explicit FloatNotification(const std::string& text);
    const eng::MovieClipPtr& asset() const { return _asset; }
    const char* typeName() const override { return "FloatNotification"; }

private:
    void onFrame();
    eng::MovieClipPtr _asset;
    eng::Subscription addedSub_, frameSub_;
};

}  // namespace game
