// Gifts by notification: the one-day reminder, push payloads, and the back ends'
// files in the data folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/FolderLocalNotifications.h"
#include "engine/InboxPushNotifications.h"
#include "game/progress/FloatNotification.h"

#include "GameFixture.h"

namespace {

using gamefixture::GameFixture;
namespace fs = std::filesystem;

// Checks that gifts announced by notifications are paid into the ring balance exactly as often as
// they should be, and that the file-based back ends survive damaged input. The first tests drive
// the whole game on a clock held in the fixture: a reminder is scheduled, the clock is moved on,
// and the balance, saved flag and schedule are compared. The payload test emits straight into the
// push signal. The last two tests skip the game and build a back end directly on the fixture's
// data folder, so the files they write are its only input.
void write(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

// Looks only at the game's direct children; the cast gives null for other types, so only notices
// are counted.
int floats() {
    int n = 0;
    for (auto& c : game::Game::instance->children())
        if (dynamic_cast<game::FloatNotification*>(c.get())) ++n;
    return n;
}

class NotificationsTest : public GameFixture {
protected:
    // Boots with the notifications' clock pinned to `wallMs`.
    void bootAt(std::int64_t wallMs) {
        wall_ = wallMs;
        // The lambda reads wall_ at each call, so a test moves time just by assigning to it. This
        // has to come before boot(), which would otherwise start without the pinned clock.
        game::Notifications::create([this] { return wall_; });
        boot();
    }
    std::int64_t wall_ = 1'000'000'000'000;
};

TEST_F(NotificationsTest, TheReminderPaysOnceWithTheFloatingNotice) {
    bootAt(wall_);
    menuReady();
    auto* local = game::Notifications::getInstance().local();
    auto list = local->scheduled();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].id, game::Notifications::ONE_DAY_NOTIFICATION_ID);
    EXPECT_EQ(list[0].dueMs, wall_ + game::Notifications::ONE_DAY_MS);
    EXPECT_EQ(list[0].title, "Today is your lucky day!");

    const int before = game::RingManager::getRings();
    // Now equals the due time exactly, so this also checks that a reminder is due at that very
    // millisecond and not one later.
    wall_ += game::Notifications::ONE_DAY_MS;
    frames(40);  // the poll runs twice a second
    EXPECT_EQ(game::RingManager::getRings(), before + 1000);
    ASSERT_EQ(floats(), 1);
    // Resting, the notice leaves the ring counter whose count-up it announces in view.
    frames(40);
    auto notice = game::Game::instance->getDescendant("floatNotification");
    auto counter = menu()._asset->getDescendant("ringsCounter");
    ASSERT_TRUE(notice && counter);
    EXPECT_TRUE(notice->getBounds().intersected(counter->getBounds()).empty());
    EXPECT_EQ(store().loadSO("oneDayNot"), eng::Value(true));
    EXPECT_TRUE(local->scheduled().empty());
    // Long enough for the notice to go and for many more polls, so a second payment would show in
    // the balance.
    frames(400);
    EXPECT_EQ(game::RingManager::getRings(), before + 1000);
    EXPECT_EQ(floats(), 0) << "the notice removes itself";
    // Once received, menus arm it no more.
    ASSERT_TRUE(open("Menu"));
    menuReady();
    EXPECT_TRUE(local->scheduled().empty());
}

TEST_F(NotificationsTest, AReminderThatFellDueWhileClosedPaysAtTheNextStart) {
    bootAt(wall_);
    menuReady();
    ASSERT_EQ(game::Notifications::getInstance().local()->scheduled().size(), 1u);
    const int before = game::RingManager::getRings();
    shutDown();

    int resumed = 0;
    wall_ += 2 * game::Notifications::ONE_DAY_MS;
    game::Notifications::create([this] { return wall_; });
    // Connected before boot() because the overdue reminder is delivered during it; a later
    // listener would miss it and resumed would stay 0.
    eng::Subscription count =
        game::Notifications::getInstance().local()->resumed.connect([&](const std::string&) { ++resumed; });
    boot();
    EXPECT_EQ(resumed, 1);
    EXPECT_EQ(game::RingManager::getRings(), before + 1000);
    EXPECT_EQ(store().loadSO("oneDayNot"), eng::Value(true));
}

TEST_F(NotificationsTest, BadPushPayloadsPayNothing) {
    struct Case {
        const char* payload;
        std::int64_t pays;
    };
    // The value of "custom" must be a string that itself holds JSON, so the same gift as a plain
    // object pays 0. Amounts that are fractional, quoted or negative pay 0 too. 1000000 is paid in
    // full, while 1000001 pays nothing and is not cut down to the limit.
    const Case cases[] = {
        {R"({"extras": {"custom": "{\"a\": {\"rings\": 250}}"}})", 250},
        {R"({"extras": {"custom": "{\"a\": {}}"}})", 0},
        {R"({"title": "no gift"})", 0},
        {"not json at all", 0},
        {R"({"extras": {"custom": "{broken"}})", 0},
        {R"({"extras": {"custom": {"a": {"rings": 5}}}})", 0},
        {R"({"extras": {"custom": "{\"a\": {\"rings\": 2.5}}"}})", 0},
        {R"({"extras": {"custom": "{\"a\": {\"rings\": \"100\"}}"}})", 0},
        {R"({"extras": {"custom": "{\"a\": {\"rings\": -40}}"}})", 0},
        {R"({"extras": {"custom": "{\"a\": {\"rings\": 1000001}}"}})", 0},
        {R"({"extras": {"custom": "{\"a\": {\"rings\": 18446744073709551615}}"}})", 0},
        {R"({"extras": {"custom": "{\"a\": {\"rings\": 1000000}}"}})", 1000000},
    };
    boot();
    // Drops the events logged while booting, so that events[0] below belongs to the payload just
    // emitted.
    game::Analytics::getInstance().takeEvents();
    auto* push = game::Notifications::getInstance().push();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.payload);
        const int before = game::RingManager::getRings();
        push->received.emit(c.payload);
        EXPECT_EQ(game::RingManager::getRings(), before + c.pays);
        auto events = game::Analytics::getInstance().takeEvents();
        ASSERT_FALSE(events.empty());
        // Opening is logged for every payload, even one that is not JSON and pays nothing.
        EXPECT_EQ(events[0].action, "OpenOneSignal");
    }
}

TEST_F(NotificationsTest, InboxFilesAreDeliveredOnceAndDamagedOnesKeptAside) {
    const std::string inbox = store_.path() + "/" + eng::InboxPushNotifications::FOLDER;
    fs::create_directories(inbox);
    // Written before the back end is constructed, which is what makes it arrive as resumed;
    // "later" is written afterwards and arrives as received.
    write(inbox + "/waiting", R"({"extras": {"custom": "{\"a\": {\"rings\": 70}}"}})");
    eng::InboxPushNotifications push(store_.path());
    std::vector<std::string> got;
    auto r = push.received.connect([&](const std::string& p) { got.push_back("received " + p); });
    auto s = push.resumed.connect([&](const std::string& p) { got.push_back("resumed " + p); });
    push.poll();
    write(inbox + "/later", "{}");
    write(inbox + "/broken", "{nope");
    push.poll();
    // Nothing new was written, so this poll must add nothing to got.
    push.poll();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].rfind("resumed ", 0), 0u) << "it was there before the start";
    EXPECT_EQ(got[1], "received {}");
    EXPECT_FALSE(fs::exists(inbox + "/waiting"));
    EXPECT_FALSE(fs::exists(inbox + "/broken"));
    int kept = 0;
    // rfind with position 0 is a starts-with test, and its true or false adds 1 or 0.
    for (auto& e : fs::directory_iterator(inbox)) kept += e.path().filename().string().rfind("broken.damaged-", 0) == 0;
    EXPECT_EQ(kept, 1);
}

TEST_F(NotificationsTest, ADamagedScheduleIsKeptAsideAndTheRestGoesOn) {
    const std::string file = store_.path() + "/" + eng::FolderLocalNotifications::FILE_NAME;
    // An entry lacking its other fields, text that does not parse, and valid JSON that is an
    // object instead of a list.
    for (const char* bad : {"[{\"id\": 1}]", "{not json", "{\"id\": 1}"}) {
        SCOPED_TRACE(bad);
        write(file, bad);
        eng::FolderLocalNotifications local(store_.path(), [] { return std::int64_t{10}; });
        EXPECT_TRUE(local.scheduled().empty());
        EXPECT_FALSE(fs::exists(file));
        // Due at 20 while the clock stands at 10, so the entry is still pending when the second
        // instance reads the file.
        local.schedule({3, 20, "t", "m", "", "{}"});
        eng::FolderLocalNotifications again(store_.path(), [] { return std::int64_t{10}; });
        ASSERT_EQ(again.scheduled().size(), 1u) << "written anew and read back";
        fs::remove(file);
    }
    int kept = 0;
    for (auto& e : fs::directory_iterator(store_.path()))
        kept += e.path().filename().string().rfind("notifications.json.damaged-", 0) == 0;
    // One for each bad text: the file had the same name each time, so the kept copies must not
    // overwrite one another.
    EXPECT_EQ(kept, 3);
}

}  // namespace
