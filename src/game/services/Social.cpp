/*
 * Renders a display object to an image, hands it with its texts to a share sheet, and shows the
 * player a notice of the result. Each outcome, failed ones included, is also recorded until
 * takeShares() collects it.
 */
#include "game/services/Social.h"

#include <cstdio>

#include "engine/Geometry.h"
#include "engine/LocalShareSheet.h"
#include "engine/Renderer.h"
#include "game/services/ShareNotice.h"
#include "game/shell/StringManager.h"
#include "game/shell/Tessal.h"

namespace game {

namespace {
// Integer arithmetic: 912 * 3 / 2 = 1368 wide, and 513 * 3 / 2 = 769 high, cut down from 769.5.
constexpr int SHOT_W = (864 + 48) * 3 / 2;
constexpr int SHOT_H = (486 + 27) * 3 / 2;
}  // namespace

Social& Social::getInstance() {
    static Social instance;
    return instance;
}

eng::Image Social::takeScreenshot(eng::DisplayObject& container) {
    if (!renderer_) return {};
    // Scales by 1.5 and puts the container's origin at the image's centre, (684, 384.75), so a
    // point at x = 100 lands at 684 + 150 = 834.
    eng::Matrix m;
    m.a = 1.5;
    m.d = 1.5;
    m.tx = SHOT_W / 2.0;
    m.ty = (486 + 27) * 1.5 / 2.0;
    return renderer_->drawToImage(container, m, SHOT_W, SHOT_H);
}

void Social::shareImage(const eng::Image& image, const std::string& subjectText, const std::string& messageText,
                        Callback callback) {
    const std::string subject = StringManager::withStoreLink(subjectText);
    const std::string message = StringManager::withStoreLink(messageText);
    auto sheet = sheet_ ? sheet_ : std::make_shared<eng::LocalShareSheet>(Tessal::dataDir(), "wrendle");
    sheet->share(image, subject, message, [this, subject, message, callback](const eng::ShareOutcome& o) {
        // Recorded before the notice is shown, because without a stage the notice runs the
        // callback at once.
        shares_.push_back({o.saved, o.file, o.textFile, subject, message, o.error});
        if (!o.saved) std::fprintf(stderr, "share: not saved: %s\n", o.error.c_str());
        ShareNotice::show(o, callback);
    });
}

void Social::shareScreenshot(eng::DisplayObject& container, const std::string& subject, const std::string& message,
                             Callback callback) {
    shareImage(takeScreenshot(container), subject, message, std::move(callback));
}

std::vector<Social::Share> Social::takeShares() {
    std::vector<Share> out;
    // The swap hands over the records and leaves the list empty, so each share is returned once.
    out.swap(shares_);
    return out;
}

// The renderer is kept; only the sheet and the records go.
void Social::resetForTests() {
    auto& s = getInstance();
    s.sheet_.reset();
    s.shares_.clear();
}

}  // namespace game
