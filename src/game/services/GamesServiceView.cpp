/*
 * Turns what the games service has stored into text rows and shows them in a closable panel. The
 * two public show methods prepare rows and a title, and the private show builds the panel from
 * them, opens it and connects the closing tap. Rows are read once when the view is made, so later
 * changes in the service don't appear in an open panel. Achievement and board ids come from the
 * settings, and are matched there to get readable names.
 */
#include "game/services/GamesServiceView.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "engine/ArtLibrary.h"
#include "engine/Settings.h"
#include "engine/TextField.h"
#include "game/shell/StringManager.h"
#include "game/shell/Utils.h"

namespace game {

namespace {

// Ties an achievement to the settings key that holds its service id, so the id can change without
// touching the code.
struct Role {
    const char* setting;
    const char* name;  // string id
};

constexpr Role ACHIEVEMENTS[] = {
    {"achievementFirstSignIn", "ACH_FIRST_SIGN_IN"},
    {"achievementMatchWon", "ACH_MATCH_WON"},
    {"achievementTournamentFinished", "ACH_TOURNAMENT_FINISHED"},
    {"achievementFlappy10", "ACH_FLAPPY_10"},
};

std::string str(const std::string& id) { return StringManager::getInstance().getString(id); }

// Fills in the first placeholder, whose length is the 7 below: "Pen [VALUE]" with "3" gives "Pen
// 3". A text without one comes back unchanged.
std::string withValue(std::string text, const std::string& value) {
    auto at = text.find("[VALUE]");
    return at == std::string::npos ? text : text.replace(at, 7, value);
}

// The day is that of the device's local time zone, so the same moment can show different dates on
// two devices. The result takes 10 characters and a terminator, which fit the buffer.
std::string date(std::int64_t secs) {
    std::time_t t = static_cast<std::time_t>(secs);
    std::tm local{};
    localtime_r(&t, &local);
    char buf[16];
    std::strftime(buf, sizeof buf, "%Y-%m-%d", &local);
    return buf;
}

// The remainder is padded to three digits: 12045 ms gives "12.045 s", where plain printing would
// give "12.45". It is made positive first, since in C++ the remainder of a negative number is
// negative and would put a second minus sign after the point.
std::string seconds(long long ms) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%lld.%03lld s", ms / 1000, (ms < 0 ? -ms : ms) % 1000);
    return buf;
}

// A parent that isn't a container, or a part missing from the art, is skipped, so the panel still
// shows the texts it has room for.
void setText(const eng::DisplayObjectPtr& parent, const std::string& part, const std::string& text) {
    auto c = std::dynamic_pointer_cast<eng::Container>(parent);
    if (!c) return;
    if (auto field = c->get<eng::TextField>(part)) Utils::setLabel(text, *field);
}

}  // namespace

std::vector<GamesServiceView::Row> GamesServiceView::achievementRows(eng::LocalGamesService& service) {
    std::vector<Row> unlocked, locked;
    // A local list that shrinks as roles claim their entries; what is left after the loop belongs
    // to no role.
    auto stored = service.unlocked();
    for (auto& role : ACHIEVEMENTS) {
        std::string id = eng::Settings::text(role.setting);
        auto it = std::find_if(stored.begin(), stored.end(), [&](auto& a) { return a.id == id; });
        if (it == stored.end()) {
            locked.push_back({"", str(role.name), "", false});
        } else {
            unlocked.push_back({"", str(role.name), date(it->unlockedAt), true});
            stored.erase(it);
        }
    }
    // Leftover ids have no name to look up, so they show the raw id. They are unlocked too, and so
    // stand before the locked roles appended next.
    for (auto& a : stored) unlocked.push_back({"", a.id, date(a.unlockedAt), true});
    unlocked.insert(unlocked.end(), locked.begin(), locked.end());
    return unlocked;
}

std::vector<GamesServiceView::Row> GamesServiceView::leaderboardRows(eng::LocalGamesService& service,
                                                                     const std::string& board) {
    std::vector<Row> rows;
    bool times = service.lowerIsBetter(board);
    int rank = 0;
    // Ranks follow the order in which the service returns the scores. Equal scores don't share a
    // rank: two tied at the top show as 1 and 2.
    for (long long score : service.scores(board))
        rows.push_back({std::to_string(++rank), str("GS_YOU"), times ? seconds(score) : std::to_string(score), true});
    return rows;
}

std::string GamesServiceView::boardTitle(const std::string& board) {
    // Ids are compared with the settings, first the flappy board and then pens 1 to 5; a match on
    // "leaderboardPen3" puts 3 into the pen title.
    if (board == eng::Settings::text("leaderboardFlappy")) return str("MINI_GAME_1");
    for (int pen = 1; pen <= 5; ++pen)
        if (board == eng::Settings::text("leaderboardPen" + std::to_string(pen)))
            return withValue(str("LB_PEN"), std::to_string(pen));
    return board;
}

std::shared_ptr<GamesServiceView> GamesServiceView::showAchievements(eng::LocalGamesService& service) {
    return show("achievements", "achievements", str("GS_ACHIEVEMENTS"), achievementRows(service));
}

std::shared_ptr<GamesServiceView> GamesServiceView::showLeaderboard(eng::LocalGamesService& service,
                                                                    const std::string& board) {
    return show("leaderboard:" + board, "leaderboard", boardTitle(board), leaderboardRows(service, board));
}

std::shared_ptr<GamesServiceView> GamesServiceView::show(const std::string& what, const std::string& kind,
                                                         const std::string& title, std::vector<Row> rows) {
    auto view = std::make_shared<GamesServiceView>();
    view->what_ = what;
    view->rows_ = std::move(rows);
    view->build(kind, title);
    // The view is complete before it opens. If it can't open, the caller gets null and the view is
    // dropped with no tap connected.
    if (!view->open()) return nullptr;
    // The handler is stored on the view itself, so a shared pointer in it would keep the view
    // alive for good.
    std::weak_ptr<GamesServiceView> weak = view;
    view->tap_ = view->on(eng::EventType::Tap, [weak](eng::Event&) {
        if (auto self = weak.lock()) self->close();
    });
    return view;
}

void GamesServiceView::build(const std::string& kind, const std::string& title) {
    addBlocker(0.55);
    art_ = eng::ArtLibrary::instance().createClip("GamesViewMC");
    // Without the art the view still opens with just its blocker, and a tap closes it as usual.
    if (!art_) {
        std::fprintf(stderr, "wrendle: no art GamesViewMC\n");
        return;
    }
    addChild(art_);
    // The kind doubles as the icon's frame label, which is why it is passed apart from the longer
    // text in what_.
    if (auto icon = art_->get<eng::MovieClip>("icon")) icon->gotoAndStop(kind);
    setText(art_, "title", title);
    setText(art_, "hint", str("GS_CLOSE_HINT"));
    setText(art_, "emptyText", rows_.empty() ? str("GS_EMPTY") : "");
    // Walks the panel's rows rather than the data, so spare rows are hidden: with 4 entries, row5
    // and row6 disappear. Entries past the sixth stay in rows() but aren't drawn.
    for (int i = 0; i < ROWS; ++i) {
        auto row = art_->get<eng::MovieClip>("row" + std::to_string(i + 1));
        if (!row) continue;
        bool used = i < static_cast<int>(rows_.size());
        row->setVisible(used);
        if (!used) continue;
        const Row& r = rows_[static_cast<size_t>(i)];
        if (auto mark = row->get<eng::MovieClip>("mark"))
            mark->gotoAndStop(kind == "leaderboard" ? "rank" : r.unlocked ? "unlocked" : "locked");
        setText(row, "rank", r.rank);
        setText(row, "name", r.name);
        setText(row, "value", r.value);
    }
}

}  // namespace game
