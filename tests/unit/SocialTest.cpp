/*
 * Follows a shared picture from the request to the player's return. Social records the outcome of
 * each share, which takeShares hands over, and puts up a ShareNotice that closes by time, by a tap
 * or by the back key; the callback counted in closed waits for that closing. A failed share takes
 * the same path, so the caller gets its callback either way. The clock is virtual, which lets the
 * tests pass the notice's time by running frames.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/LocalShareSheet.h"
#include "engine/Stage.h"
#include "engine/Timer.h"
#include "game/services/ServiceOverlay.h"
#include "game/services/ShareNotice.h"
#include "game/services/Social.h"
#include "game/shell/StringManager.h"
#include "game/shell/Tessal.h"

#include "TestSupport.h"

namespace {

namespace fs = std::filesystem;
using game::ShareNotice;
using game::Social;

eng::Image picture() {
    eng::Image img;
    img.width = img.height = 4;
    img.rgba.assign(4 * 4 * 4, 200);
    return img;
}

class SocialTest : public ::testing::Test {
protected:
    // The callback holds a pointer to the fixture, so a timer left running could reach it after it
    // is gone.
    void TearDown() override { eng::Timer::clearAll(); }
    void share(const eng::Image& image) {
        Social::getInstance().shareImage(image, "I've won!", "Line one\nline two", [this] { ++closed; });
    }

    testsupport::FreshStore store_{"social"};
    testsupport::VirtualClock clock_;
    // Social is never handed this stage; dropping the pointer is all the last test does to leave a
    // share without one.
    std::shared_ptr<eng::Stage> stage = std::make_shared<eng::Stage>();
    int closed = 0;
};

TEST_F(SocialTest, ASavedShareIsInTheSharedFolderAndCallsBackWhenTheNoticeCloses) {
    share(picture());
    ASSERT_NE(ShareNotice::showing(), nullptr);
    // Taking the shares also empties the record, which is why the second share below is again the
    // only entry.
    auto shares = Social::getInstance().takeShares();
    ASSERT_EQ(shares.size(), 1u);
    ASSERT_TRUE(shares[0].saved) << shares[0].error;
    EXPECT_TRUE(shares[0].file.starts_with("Shared/")) << shares[0].file;
    EXPECT_EQ(shares[0].subject, "I've won!");

    const fs::path data = game::Tessal::dataDir();
    EXPECT_TRUE(fs::exists(data / shares[0].file));
    std::ifstream text(data / shares[0].textFile);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(text), {}),
              "Subject: I've won!\n\nLine one\nline two\n");
    EXPECT_NE(ShareNotice::text({true, shares[0].file, shares[0].textFile, ""}).find(shares[0].file),
              std::string::npos);

    EXPECT_EQ(closed, 0) << "called back while the notice is up";
    // The cast drops any fraction of a frame, so two extra frames make sure the notice's full time
    // has passed.
    testsupport::runFrames<eng::Timer>(static_cast<int>(ShareNotice::SHOWN_MS / eng::Clock::FRAME_MS) + 2);
    EXPECT_EQ(ShareNotice::showing(), nullptr);
    EXPECT_EQ(closed, 1);

    // A second share of the same second gets a name of its own.
    share(picture());
    auto second = Social::getInstance().takeShares();
    ASSERT_EQ(second.size(), 1u);
    EXPECT_NE(second[0].file, shares[0].file);
}

TEST_F(SocialTest, AFailedOrCancelledShareStillCallsBackOnce) {
    struct Case {
        const char* what;
        bool blockFolder;  // a file where the data folder should be
        bool emptyImage;
        const char* closeBy;  // "time", "back" or "tap"
    };
    for (auto& c : {Case{"unwritable folder", true, false, "time"}, Case{"no picture", false, true, "tap"},
                    Case{"closed with the back key", false, false, "back"}}) {
        SCOPED_TRACE(c.what);
        closed = 0;
        if (c.blockFolder) {
            const std::string blocked = store_.path() + "/blocked";
            // A plain file at this path keeps a folder from being made there, so the write fails
            // whatever the user's rights. The temporary stream closes at the end of the statement,
            // before the share starts.
            std::ofstream(blocked) << "x";
            Social::getInstance().setShareSheet(std::make_shared<eng::LocalShareSheet>(blocked, "wrendle"));
        } else {
            // Null replaces the blocked sheet of the first case with one that can save, as the
            // back key case needs.
            Social::getInstance().setShareSheet(nullptr);
        }
        ::testing::internal::CaptureStderr();
        share(c.emptyImage ? eng::Image{} : picture());
        ::testing::internal::GetCapturedStderr();
        auto shares = Social::getInstance().takeShares();
        ASSERT_EQ(shares.size(), 1u);
        bool failed = c.blockFolder || c.emptyImage;
        EXPECT_EQ(shares[0].saved, !failed);
        ASSERT_NE(ShareNotice::showing(), nullptr) << "the player is not told";
        if (failed) {
            EXPECT_FALSE(shares[0].error.empty());
            // A record with nothing filled in counts as not saved, so its text is the failure
            // message.
            EXPECT_EQ(ShareNotice::text({}), game::StringManager::getInstance().getString("SHARE_FAILED"));
        }
        if (std::string(c.closeBy) == "back") {
            EXPECT_TRUE(game::ServiceOverlay::backKey());
        }
        if (std::string(c.closeBy) == "tap") {
            stage->touchBegin(1, {10, 10});
            stage->touchEnd(1, {10, 10});
            EXPECT_EQ(closed, 1);
        }
        // Long enough for the timed case to close; for the tap and the back key it shows that no
        // leftover timer calls back a second time.
        testsupport::runFrames<eng::Timer>(400);
        EXPECT_EQ(closed, 1);
        EXPECT_EQ(ShareNotice::showing(), nullptr);
    }
}

TEST_F(SocialTest, WithoutAStageTheCallbackRunsAtOnce) {
    stage.reset();
    share(picture());
    EXPECT_EQ(closed, 1);
}

}  // namespace
