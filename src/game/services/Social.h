#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Image.h"
#include "engine/ShareSheet.h"

namespace eng {
class DisplayObject;
class Renderer;
}  // namespace eng

namespace game {

// Sharing a screenshot through the device's share sheet (by default the local one,
// which saves into the data folder and says where).
class Social {
public:
    using Callback = std::function<void()>;

    // One share as it ended, for the harness.
    struct Share {
        bool saved = false;
        std::string file, textFile, subject, message, error;
    };

    static Social& getInstance();
    // The renderer screenshots are drawn with; set at start-up.
    void setRenderer(eng::Renderer* renderer) { renderer_ = renderer; }
    // The share sheet; null: the local one in the data folder.
    void setShareSheet(std::shared_ptr<eng::ShareSheet> sheet) { sheet_ = std::move(sheet); }

    // 1368 x 769 pixels: the container drawn at scale 1.5 around the image centre.
    eng::Image takeScreenshot(eng::DisplayObject& container);
    // Fills the store link and hashtags into the texts; calls the callback once when
    // the sheet closes, whatever the outcome.
    void shareImage(const eng::Image& image, const std::string& subject = "", const std::string& message = "",
                    Callback callback = nullptr);
    void shareScreenshot(eng::DisplayObject& container, const std::string& subject, const std::string& message,
                         Callback callback);

    // The shares since the last call, oldest first.
    std::vector<Share> takeShares();

    static void resetForTests();

private:
    eng::Renderer* renderer_ = nullptr;
    std::shared_ptr<eng::ShareSheet> sheet_;
    std::vector<Share> shares_;
};

}  // namespace game
