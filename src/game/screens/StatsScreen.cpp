/*
 * Shows two pages on one phone: the player's totals, and the saved replays in rows. init picks the
 * first page from the parameters, and the flip button then switches between showStats and
 * showReplays, which set the page state and call the matching fill method. replays_ and from_ say
 * which replay each row stands for, so the row and page handlers work from them at the time of the
 * tap. Subscriptions that belong to the replay page are renewed on each fill, while those made in
 * init last until destroy.
 */
#include "game/screens/StatsScreen.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "engine/ArtLibrary.h"
#include "engine/FilePicker.h"
#include "engine/TextField.h"
#include "engine/Value.h"
#include "game/progress/Estadisticas.h"
#include "game/progress/RingManager.h"
#include "game/screens/PreLoader.h"
#include "game/services/Social.h"
#include "game/shell/StringManager.h"
#include "game/shell/Tessal.h"
#include "game/skins/SkinManager.h"

namespace game {

namespace {

// Replaces the first occurrence only; a text without the mark comes back unchanged.
std::string replaced(std::string text, const std::string& mark, const std::string& value) {
    if (auto at = text.find(mark); at != std::string::npos) text.replace(at, mark.size(), value);
    return text;
}

// "2027-01-02T15:04:05Z" in the device's local time, to the minute; as it stands when
// it cannot be read.
std::string localDate(const std::string& utc) {
    std::tm t{};
    if (std::sscanf(utc.c_str(), "%4d-%2d-%2dT%2d:%2d:%2dZ", &t.tm_year, &t.tm_mon, &t.tm_mday, &t.tm_hour, &t.tm_min,
                    &t.tm_sec) != 6)
        return utc;
    // tm counts years from 1900 and months from 0, so 2027-01 becomes year 127, month 0.
    t.tm_year -= 1900;
    t.tm_mon -= 1;
    // timegm reads the fields as UTC; mktime would take them as local time and shift the result by
    // the zone's offset.
    const std::time_t when = timegm(&t);
    std::tm local{};
    if (!localtime_r(&when, &local)) return utc;
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M", &local);
    return buf;
}

// The name, and the character when the name is not already its name.
std::string who(const ReplayFile::Participant& p) {
    auto character = SkinManager::getInstance().getSkinById(p.skin);
    if (!character || character->name == p.name) return p.name;
    return p.name + " (" + character->name + ")";
}

}  // namespace

StatsScreen::StatsScreen(const nlohmann::json& params) : Screen(params) {
    _asset = eng::ArtLibrary::instance().createClip("PlayerStatsMC");
    if (!_asset) _asset = std::make_shared<eng::MovieClip>();
    skin = SkinManager::getInstance().getRandomSkin(-1);
}

// A finished match names the side with the higher score: 3-1 gives p1's name and "3-1". An
// unfinished one has its own text with the score alone.
StatsScreen::RowText StatsScreen::rowText(const ReplayFile& r) {
    auto& strings = StringManager::getInstance();
    const std::string score = std::to_string(r.result.cantLeft) + "-" + std::to_string(r.result.cantRight);
    std::string result;
    if (r.result.finished)
        result = replaced(replaced(strings.getString("REPLAY_WON"), "[NAME]",
                                   r.result.cantLeft > r.result.cantRight ? r.p1.name : r.p2.name),
                          "[SCORE]", score);
    else
        result = replaced(strings.getString("REPLAY_LEFT"), "[SCORE]", score);
    return {localDate(r.date), who(r.p1) + " " + strings.getString("REPLAY_VS") + " " + who(r.p2), result};
}

std::vector<std::pair<std::string, std::string>> StatsScreen::fields() {
    auto& roster = SkinManager::getInstance();
    auto& store = Tessal::getInstance();
    auto n = [](long long v) { return std::to_string(v); };
    // Each pair is a text field's name on the page and its value. Matches played are not stored
    // but added up, so 7 wins and 5 losses show 12; the sum is widened first so that it cannot
    // overflow an int. The flaps field stays blank, rather than 0, until a "flappy" value exists.
    return {
        {"txt_days", n(Estadisticas::days)},
        {"txt_useless", n(Estadisticas::useless)},
        {"txt_vswon", n(Estadisticas::wins)},
        {"txt_vs", n(static_cast<long long>(Estadisticas::wins) + Estadisticas::losses)},
        {"txt_vsperfect", n(Estadisticas::perfects)},
        // Every unlocked character at the flat price, the two defaults included, plus the balance.
        {"txt_ringsearned", n(static_cast<long long>(roster.getUnlockedCost()) + RingManager::getRings())},
        {"txt_characters", n(roster.getUnlockedCount())},
        {"txt_flaps", store.existSO("flappy") ? n(eng::toInt(store.loadSO("flappy"))) : std::string()},
    };
}

void StatsScreen::init() {
    // The clip is added here, not in the constructor, so it joins the screen only when the screen
    // starts.
    addChild(_asset);
    if (skin) dressRigSide(*_asset, "Izq", *skin);
    if (auto thumb = _asset->get<eng::MovieClip>("dedoIzq")) {
        thumb->gotoAndPlay("LoopGana");
        if (auto face = thumb->get<eng::MovieClip>("caras")) face->gotoAndPlay("Canchero");
    }
    if (auto share = _asset->getDescendant("bt_share")) shareTap_ = tapped(share, &StatsScreen::onShare);
    if (auto home = _asset->getDescendant("homeBT")) homeTap_ = tapped(home, &StatsScreen::onHome);
    if (auto open = _asset->getDescendant("bt_open"))
        openTap_ = tapped(open, [](StatsScreen&) { eng::FilePicker::pick(".json,application/json"); });
    if (auto flip = _asset->getDescendant("bt_replays"))
        pageTap_ = tapped(flip, [](StatsScreen& self) {
            if (self.showingReplays_) self.showStats();
            else self.showReplays();
        });
    // watch sends these parameters along to the replay screen as the way back, so that the player
    // returns to the same page. A "from" that is missing or no integer opens the first one.
    const nlohmann::json& p = params();
    if (p.is_object() && p.value("page", "") == "replays")
        showReplays(p.contains("from") && p["from"].is_number_integer() ? p["from"].get<int>() : 0);
    else
        showStats();
}

// Connects a tap without keeping the screen alive: the handler gets the screen only if it still
// exists. The screen must already be owned by a shared_ptr, so this cannot be called from the
// constructor. The caller has to store the returned subscription.
eng::Subscription StatsScreen::tapped(const eng::DisplayObjectPtr& part, std::function<void(StatsScreen&)> handler) {
    std::weak_ptr<StatsScreen> weak = std::static_pointer_cast<StatsScreen>(shared_from_this());
    return part->on(eng::EventType::Tap, [weak, handler = std::move(handler)](eng::Event&) {
        if (auto self = weak.lock()) handler(*self);
    });
}

void StatsScreen::destroy() {
    shareTap_.reset();
    homeTap_.reset();
    openTap_.reset();
    pageTap_.reset();
    pageTaps_.clear();
}

// Null when the artwork has no such clip, which the callers check.
eng::MovieClipPtr StatsScreen::page() const { return _asset->get<eng::MovieClip>("phone.game"); }

void StatsScreen::showStats() {
    showingReplays_ = false;
    fillStats();
}

void StatsScreen::showReplays(int from) {
    showingReplays_ = true;
    // The list is read afresh on each page change, so its length may differ from last time; the
    // clamp below allows for that.
    replays_ = Replays::list();
    // Rounds down to the start of a page and keeps it within the list. If ROWS were 4, with 9
    // replays, 6 would become 4, and 12 would be cut to 8, the last page's start. An empty list
    // gives 0.
    from_ = std::clamp(from - from % ROWS, 0, std::max(0, static_cast<int>(replays_.size()) - 1) / ROWS * ROWS);
    fillReplays();
}

void StatsScreen::fillStats() {
    // The row and arrow taps have no use on this page, so they are dropped before it is drawn.
    pageTaps_.clear();
    // The button's frame names the page it leads to, not the one on display.
    if (auto flip = _asset->get<eng::MovieClip>("bt_replays")) flip->gotoAndStop("replays");
    if (auto share = _asset->getDescendant("bt_share")) share->setVisible(true);
    if (auto open = _asset->getDescendant("bt_open")) open->setVisible(false);
    auto page = this->page();
    if (!page) return;
    // The page is put on its frame before its fields are looked up and filled.
    page->gotoAndStop(STATS_PAGE);
    for (const auto& [name, value] : fields())
        if (auto field = page->get<eng::TextField>(name)) field->setText(value);
    auto& strings = StringManager::getInstance();
    if (auto title = page->get<eng::TextField>("pageTitle")) strings.setLabel("STATS_TITLE", *title);
    for (auto [part, id] : {std::pair{"caption_days", "STAT_DAYS"}, {"caption_useless", "STAT_USELESS"},
                            {"caption_vswon", "STAT_VSWON"}, {"caption_vs", "STAT_VS"},
                            {"caption_vsperfect", "STAT_VSPERFECT"}, {"caption_ringsearned", "STAT_RINGSEARNED"},
                            {"caption_characters", "STAT_CHARACTERS"}, {"caption_flaps", "STAT_FLAPS"}})
        if (auto caption = page->get<eng::TextField>(part)) strings.setLabel(id, *caption);
}

void StatsScreen::fillReplays() {
    // Every fill connects the rows and arrows again; without this, earlier taps would stay
    // connected and one touch would act more than once.
    pageTaps_.clear();
    if (auto flip = _asset->get<eng::MovieClip>("bt_replays")) flip->gotoAndStop("stats");
    // The numbers are what a shared picture shows.
    if (auto share = _asset->getDescendant("bt_share")) share->setVisible(false);
    // A replay a friend sent, where the platform lets the player pick a file (opened by
    // the replay opener, as a dropped one).
    if (auto open = _asset->getDescendant("bt_open")) open->setVisible(eng::FilePicker::available());
    auto page = this->page();
    if (!page) return;
    page->gotoAndStop(REPLAYS_PAGE);
    auto& strings = StringManager::getInstance();
    if (auto title = page->get<eng::TextField>("pageTitle")) strings.setLabel("REPLAYS_TITLE", *title);
    if (auto empty = page->get<eng::TextField>("replaysEmpty")) {
        strings.setLabel("REPLAYS_EMPTY", *empty);
        empty->setVisible(replays_.empty());
    }
    const int count = static_cast<int>(replays_.size());
    for (int row = 0; row < ROWS; ++row) {
        const int at = from_ + row;
        // Rows past the end of the list are hidden and get neither text nor taps, as on a last
        // page that is partly filled.
        const bool shown = at < count;
        const std::string n = std::to_string(row);
        for (const std::string part : {"row", "watch", "keep"})
            if (auto o = page->getDescendant(part + n)) o->setVisible(shown);
        if (!shown) continue;
        const RowText text = rowText(replays_[at].replay);
        for (auto [part, value] : {std::pair{"date", &text.date}, {"players", &text.players}, {"result", &text.result}})
            if (auto field = page->get<eng::TextField>("row" + n + "." + part)) field->setText(*value);
        if (auto keep = page->get<eng::MovieClip>("keep" + n)) {
            keep->gotoAndStop(replays_[at].replay.kept ? "on" : "off");
            // The handler keeps the row number, and toggleKeep turns it into a list position
            // through from_.
            pageTaps_.push_back(tapped(keep, [row](StatsScreen& self) { self.toggleKeep(row); }));
        }
        if (auto watch = page->getDescendant("watch" + n))
            pageTaps_.push_back(tapped(watch, [row](StatsScreen& self) { self.watch(row); }));
    }
    // Division rounded up: if ROWS were 4, 9 replays would make 3 pages. An empty list still
    // counts as one, which hides the page number below.
    const int pages = std::max(1, (count + ROWS - 1) / ROWS);
    if (auto up = page->getDescendant("upBT")) {
        up->setVisible(from_ > 0);
        pageTaps_.push_back(tapped(up, &StatsScreen::pageUp));
    }
    if (auto down = page->getDescendant("downBT")) {
        down->setVisible(from_ + ROWS < count);
        pageTaps_.push_back(tapped(down, &StatsScreen::pageDown));
    }
    if (auto number = page->get<eng::TextField>("pageText")) {
        // from_ is a multiple of ROWS, so the division is exact; with ROWS at 4, a from_ of 4
        // would read "2/3" for 9 replays.
        number->setText(std::to_string(from_ / ROWS + 1) + "/" + std::to_string(pages));
        number->setVisible(pages > 1);
    }
}

void StatsScreen::watch(int row) {
    const int at = from_ + row;
    // Checked again here because the row is only a position on screen: it must be on the replay
    // page and have an entry behind it.
    if (!showingReplays_ || row < 0 || row >= ROWS || at >= static_cast<int>(replays_.size())) return;
    goToScreen("Replay",
               {{"file", replays_[at].file}, {"back", "StatsScreen"}, {"backParams", {{"page", "replays"}, {"from", from_}}}});
}

void StatsScreen::toggleKeep(int row) {
    const int at = from_ + row;
    if (!showingReplays_ || row < 0 || row >= ROWS || at >= static_cast<int>(replays_.size())) return;
    auto& entry = replays_[at];
    // The stored replay is changed first. If that fails, the entry and its button stay as they
    // were, so the screen does not show a state that was not saved.
    if (!Replays::keep(entry.file, !entry.replay.kept)) return;
    entry.replay.kept = !entry.replay.kept;
    // Only this button is redrawn; the list is not read again, so the rows keep their places.
    if (auto keep = page() ? page()->get<eng::MovieClip>("keep" + std::to_string(row)) : nullptr)
        keep->gotoAndStop(entry.replay.kept ? "on" : "off");
}

// Moves by whole pages and under the same condition that shows the arrow, so a tap at the first
// page does nothing.
void StatsScreen::pageUp() {
    if (showingReplays_ && from_ > 0) showReplays(from_ - ROWS);
}

void StatsScreen::pageDown() {
    // The same test as for the down arrow: there must be at least one replay after this page.
    if (showingReplays_ && from_ + ROWS < static_cast<int>(replays_.size())) showReplays(from_ + ROWS);
}

void StatsScreen::onShare() {
    auto share = _asset->getDescendant("bt_share");
    // Hidden first, so that it stays out of the picture.
    if (share) share->setVisible(false);
    // The callback may run after the screen has gone, so it holds the button weakly and shows it
    // again only if it still exists.
    std::weak_ptr<eng::DisplayObject> button = share;
    Social::getInstance().shareScreenshot(*this, "", StringManager::getInstance().getString("SHARE_STATS"), [button] {
        if (auto b = button.lock()) b->setVisible(true);
    });
}

void StatsScreen::onHome() { goToScreen("Menu"); }

}  // namespace game
