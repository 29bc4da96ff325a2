/*
 * Drives the pause, options, quit and question popups through their whole life: opening, taps, the
 * one-second closing fade and the callbacks. The popup is a singleton that attaches itself above
 * the screen it pauses, so the fixture resets it, and the other global settings, around each test.
 * Tests open it, let virtual time pass with seconds(), tap named parts of the small fixture art
 * and then look at the pause flag, the attachment and the screen. Waits of 0.9 and 0.15 seconds
 * bracket the end of the fade.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/ArtLibrary.h"
#include "engine/Audio.h"
#include "engine/Container.h"
#include "engine/Device.h"
#include "engine/MovieClip.h"
#include "engine/Random.h"
#include "engine/Shape.h"
#include "engine/Stage.h"
#include "engine/TextField.h"
#include "engine/Tween.h"
#include "engine/Value.h"
#include "game/popups/PauseManager.h"
#include "game/presentation/Music.h"
#include "game/presentation/SFX.h"
#include "game/presentation/Voice.h"
#include "game/screens/Menu.h"
#include "game/shell/Game.h"
#include "game/shell/StringManager.h"
#include "game/shell/Tessal.h"

#include "TestSupport.h"

using game::PauseManager;

namespace {

// A popup with the three frames and every part the code addresses; the toggles have
// two frames, the language texts sit inside the language button.
const char* POPUP_ART = R"({"symbols": [
  {"id": "btnShape", "type": "shape", "paths": [{"d": "M -20 -20 L 20 -20 L 20 20 L -20 20 Z", "fill": "#ffffff"}]},
  {"id": "Btn", "type": "sprite", "layers": [{"keys": [{"frame": 1, "symbol": "btnShape"}]}]},
  {"id": "Toggle", "type": "clip", "frames": 2, "layers": [{"keys": [{"frame": 1, "symbol": "btnShape"}]}]},
  {"id": "Txt", "type": "text", "text": "", "width": 200, "height": 30},
  {"id": "LangBtn", "type": "sprite", "layers": [
    {"keys": [{"frame": 1, "symbol": "btnShape"}]},
    {"keys": [{"frame": 1, "symbol": "Txt", "name": "txt_SelectedLanguage"}]},
    {"keys": [{"frame": 1, "symbol": "Txt", "name": "label", "y": 30}]}]},
  {"id": "PopupMC", "type": "clip", "frames": 3, "labels": {"pause": 1, "options": 2, "quit": 3},
   "stops": [1, 2, 3], "layers": [
    {"keys": [{"frame": 1, "symbol": "Btn", "name": "ClosePopUpArea"}]},
    {"keys": [{"frame": 1, "symbol": "Btn", "name": "yes"}]},
    {"keys": [{"frame": 1, "duration": 1, "symbol": "Btn", "name": "homeBT"},
              {"frame": 2, "duration": 1, "symbol": "LangBtn", "name": "language"},
              {"frame": 3, "symbol": "Btn", "name": "no"}]},
    {"keys": [{"frame": 1, "duration": 1, "symbol": "Toggle", "name": "vibration"},
              {"frame": 2, "duration": 1, "symbol": "Toggle", "name": "toggleVibration"},
              {"frame": 3, "symbol": "Txt", "name": "popupQuestion"}]},
    {"keys": [{"frame": 1, "duration": 2, "symbol": "Toggle", "name": "toggleSFX"}, {"frame": 3}]},
    {"keys": [{"frame": 1, "duration": 2, "symbol": "Toggle", "name": "toggleVoiceCommentaries"}, {"frame": 3}]},
    {"keys": [{"frame": 1, "duration": 2, "symbol": "Toggle", "name": "toggleMusic"}, {"frame": 3}]},
    {"keys": [{"frame": 1, "duration": 2, "symbol": "Txt", "name": "popupTitle"}, {"frame": 3}]}
  ]}
]})";

// The smallest file the audio layer accepts as a voice line on a machine without a
// sound device: the stream's rate in its first header, its length in the last page.
void writeSilentOgg(const std::string& path) {
    std::string d = "OggS";
    d += std::string("\x01vorbis", 7);
    d += std::string(4, '\0');                          // version
    d += '\x01';                                        // channels
    d += std::string("\x44\xac\x00\x00", 4);            // 44100 Hz
    d += std::string(8, '\0');
    d += "OggS";
    d += std::string(2, '\0');
    // The sample position is 44100 again, and 44100 samples at 44100 a second give the one second.
    d += std::string("\x44\xac\x00\x00\x00\x00\x00\x00", 8);  // one second of samples
    std::ofstream(path, std::ios::binary) << d;
}

// Stands in for the menu and counts the calls that would rebuild its texts after a language
// change.
class CountingMenu : public game::Menu {
public:
    void updateLanguague() override { ++rebuilds; }
    int rebuilds = 0;
};

// Its root and screen are bare containers: the popup needs a parent to attach to and a target to
// zoom, and no real game screen.
class PauseManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(store_.path().empty());
        eng::Tween::clearAll();
        // Popup, voice and audio state outlives a test, so an open popup or a muted voice would
        // leak into the next one.
        PauseManager::resetForTests();
        game::Voice::resetForTests();
        eng::Audio::resetForTests();
        // One test points the audio layer at a temporary folder; TearDown puts this one back.
        savedSoundFolder_ = eng::Audio::soundFolder();
        auto& lib = eng::ArtLibrary::instance();
        lib.clear();
        std::string err;
        ASSERT_TRUE(lib.loadText(POPUP_ART, "popup fixture", err)) << err;
        eng::Random::seed(11);
        eng::Device::clearRecords();  // a quit asked by an earlier test
        // Known starting values: vibration on and nothing muted, which the toggles show as frame
        // 1.
        game::Game::VIBRATION = true;
        game::SFX::muteSFX = false;
        game::Music::muteMusic = false;
        game::StringManager::getInstance().changeLanguage("EN");
        // The popup is added to the parent of the screen it pauses, so the screen must have one.
        root->addChild(screen);
    }
    void TearDown() override {
        PauseManager::resetForTests();
        game::Voice::resetForTests();
        eng::Audio::resetForTests();
        eng::Audio::setSoundFolder(savedSoundFolder_);
        eng::Tween::clearAll();
        eng::ArtLibrary::instance().clear();
        eng::Device::clearRecords();
        game::Game::VIBRATION = true;
    }

    static PauseManager& pm() { return PauseManager::getInstance(); }
    static void frames(int n) { testsupport::runFrames<eng::Tween>(n); }
    // Sixty frames make a second. Rounding keeps 0.15 s at 9 frames even if the product comes out
    // slightly below 9.
    static void seconds(double s) { frames(static_cast<int>(std::lround(s * 60))); }

    // Sends the tap from the part upwards, so handlers on the part or on its ancestors can answer.
    // No coordinates are involved, so a part can be tapped while the popup is still moving. A
    // missing part fails the test but ends just this helper.
    static void tap(const std::string& part) {
        auto button = pm().top()->getDescendant(part);
        ASSERT_TRUE(button) << part;
        eng::Event e(eng::EventType::Tap, button.get());
        button->dispatchBubbling(e);
    }
    // Frame 1 shows a setting as on, frame 2 as off or muted, and -1 means that the popup's
    // current frame has no such part.
    static int toggleFrame(const std::string& part) {
        auto t = pm().top()->get<eng::MovieClip>(part);
        return t ? t->currentFrame() : -1;
    }
    // Takes a dotted path such as "language.label" for a text inside a button. "<missing>" tells
    // an absent field from an empty one.
    static std::string text(const std::string& part) {
        auto t = pm().top()->get<eng::TextField>(part);
        return t ? t->getText() : "<missing>";
    }
    static bool attached() { return pm().getParent() != nullptr; }

    // Builds a clip by hand, without the art library, because these tests need just its class
    // name, its playing flag and whether it has a child.
    static std::shared_ptr<eng::MovieClip> clip(const std::string& artClass, bool playing, bool withChild = true) {
        auto c = std::make_shared<eng::MovieClip>();
        c->setArtClass(artClass);
        if (withChild) c->addChild(eng::Shape::rectangle(0, 0, 1, 1, {}));
        if (playing) c->play();
        return c;
    }

    testsupport::FreshStore store_{"popups"};
    testsupport::VirtualClock clock_;
    std::string savedSoundFolder_;
    eng::ContainerPtr root = std::make_shared<eng::Container>();
    eng::ContainerPtr screen = std::make_shared<eng::Container>();
};

TEST_F(PauseManagerTest, StopAllFreezesEverythingAndPlayAllResumesAllButFaces) {
    auto body = clip("PersonajeMC", true);
    auto face = clip("CarasMC", true);
    auto eyes = clip("Eyes", true);  // playing inside a face: resumed like any other
    // The nesting matters: stopping and resuming must go through the face to reach the eyes,
    // although the face itself is treated differently.
    face->addChild(eyes);
    body->addChild(face);
    auto held = clip("Held", false);
    auto bare = clip("Bare", true, false);  // no children: stopped, not remembered
    screen->addChild(body);
    screen->addChild(held);
    screen->addChild(bare);
    auto other = std::make_shared<eng::Container>();
    auto spinner = clip("Spinner", true);
    other->addChild(spinner);

    PauseManager::stopAll(screen);
    PauseManager::stopAll(other);  // a direct call adds to what is remembered
    for (auto& c : {body, face, eyes, held, bare, spinner}) EXPECT_FALSE(c->isPlaying()) << c->getArtClass();
    // Body, eyes and spinner. The face is stopped but not remembered, held was not playing, and
    // bare has no children.
    EXPECT_EQ(PauseManager::stoppedCount(), 3u);

    PauseManager::playAll();
    EXPECT_TRUE(body->isPlaying());
    EXPECT_TRUE(eyes->isPlaying());
    EXPECT_TRUE(spinner->isPlaying());
    // The face stays still because of its class, held because it was never playing, so resuming
    // does not start clips at random.
    EXPECT_FALSE(face->isPlaying());
    EXPECT_FALSE(held->isPlaying());
    EXPECT_FALSE(bare->isPlaying());
}

TEST_F(PauseManagerTest, PauseHoldsUntilTheClosingFadeEndsWhileTheCallbackRunsAtOnce) {
    auto body = clip("PersonajeMC", true);
    auto face = clip("CarasMC", true);
    body->addChild(face);
    screen->addChild(body);
    int resumed = 0;

    pm().togglePause(screen, "pause", [&] { ++resumed; });
    EXPECT_TRUE(pm().pause);
    ASSERT_TRUE(attached());
    // The popup is the last child, so it is drawn above the paused screen.
    EXPECT_EQ(root->getChildAt(root->numChildren() - 1).get(), &pm());
    EXPECT_FALSE(body->isPlaying());
    // Long enough for the opening to finish: the screen rests enlarged to 1.5 and tilted by less
    // than 30 degrees, with the popup at full size.
    seconds(1.1);
    EXPECT_NEAR(screen->getScaleX(), 1.5, 1e-9);
    EXPECT_LT(std::abs(screen->getRotation()), 30);
    EXPECT_NEAR(pm().top()->getScaleY(), 1, 1e-9);
    EXPECT_NEAR(pm().bottom()->getAlpha(), 1, 1e-9);

    tap("yes");
    // For a pause, the callback and the clips do not wait for the fade; the pause flag does. Code
    // run by the callback therefore still sees the game as paused.
    EXPECT_EQ(resumed, 1);
    EXPECT_TRUE(pm().pause);
    EXPECT_TRUE(body->isPlaying());
    EXPECT_FALSE(face->isPlaying());
    seconds(0.9);
    EXPECT_TRUE(pm().pause);
    EXPECT_TRUE(attached());
    // 0.9 + 0.15 = 1.05 seconds after the tap, just past the one-second fade.
    seconds(0.15);
    EXPECT_FALSE(pm().pause);
    EXPECT_FALSE(attached());
    // The target is let go, and the screen must be back at its own scale and rotation for the next
    // pause to start from.
    EXPECT_EQ(pm().target(), nullptr);
    EXPECT_NEAR(screen->getScaleX(), 1, 1e-9);
    EXPECT_NEAR(screen->getRotation(), 0, 1e-9);

    // Closed: the frame's buttons no longer answer.
    tap("ClosePopUpArea");
    EXPECT_EQ(resumed, 1);
    EXPECT_FALSE(pm().pause);
}

TEST_F(PauseManagerTest, ToggleDuringTheClosingFadeClosesAgainInsteadOfOpening) {
    pm().togglePause(screen, "pause", {});
    seconds(1.1);
    // The popup is open, so this toggle closes it and starts the first fade.
    pm().togglePause(screen, "pause", {});
    seconds(0.5);
    pm().togglePause(screen, "pause", {});
    // That makes 1.4 seconds since the first closing but 0.9 since the second, so the pause still
    // holds; a fade that had not restarted would have ended by now.
    seconds(0.9);
    EXPECT_TRUE(pm().pause);  // the second closing restarted the fade
    seconds(0.15);
    EXPECT_FALSE(pm().pause);
    EXPECT_FALSE(attached());
}

// The toggle restarts the fade as above, but it must neither lose the "yes" already given nor run
// it early.
TEST_F(PauseManagerTest, AToggleDuringAnAnswersFadeKeepsTheAnswer) {
    int yes = 0;
    pm().showQuestionPopUp(screen, "Leave the bracket?", [&] { ++yes; });
    seconds(1.1);
    tap("yes");
    seconds(0.5);
    pm().togglePause(screen, "pause", {});
    seconds(0.9);
    // 1.4 seconds after the tap, yet 0.9 after the restart, so the answer is still waiting.
    EXPECT_EQ(yes, 0);
    EXPECT_TRUE(pm().pause);
    seconds(0.15);
    EXPECT_EQ(yes, 1);
    EXPECT_FALSE(pm().pause);
    EXPECT_FALSE(attached());
}

TEST_F(PauseManagerTest, AQuestionIsAnsweredOneSecondAfterTheTap) {
    struct Case {
        const char* button;
        bool withOps;
        int yes, no;
    };
    // The last case passes empty callbacks: the question must close normally with nothing to run.
    for (const Case& c : {Case{"yes", true, 1, 0}, Case{"no", true, 0, 1}, Case{"no", false, 0, 0}}) {
        SCOPED_TRACE(c.button);
        int yes = 0, no = 0;
        bool freeWhenRun = false;
        // Records what a callback finds when it runs: the pause released and the popup detached,
        // so an answer may open another popup or change the screen.
        auto check = [&] { freeWhenRun = !pm().pause && !attached(); };
        std::function<void()> onYes, onNo;
        if (c.withOps) {
            onYes = [&] { ++yes; check(); };
            onNo = [&] { ++no; check(); };
        }
        pm().showQuestionPopUp(screen, "Leave the bracket?", onYes, onNo);
        EXPECT_TRUE(pm().pause);
        EXPECT_EQ(text("popupQuestion"), "Leave the bracket?");
        seconds(1.1);
        tap("ClosePopUpArea");  // outside the popup: no answer
        // Longer than a full fade, so a tap outside that had begun to close the question would
        // show here.
        seconds(1.1);
        EXPECT_TRUE(pm().pause);

        tap(c.button);
        seconds(0.9);
        // Neither answer has run yet. Unlike a pause's callback, an answer waits for the end of
        // the fade.
        EXPECT_EQ(yes + no, 0);
        EXPECT_TRUE(pm().pause);
        seconds(0.15);
        EXPECT_EQ(yes, c.yes);
        EXPECT_EQ(no, c.no);
        EXPECT_EQ(freeWhenRun, c.withOps);  // run only once the popup had gone
        EXPECT_FALSE(pm().pause);
        EXPECT_FALSE(attached());
    }
}

TEST_F(PauseManagerTest, AQuestionAskedWhileAPopupClosesEndsTheClosingAndIsAsked) {
    auto body = clip("PersonajeMC", true);
    screen->addChild(body);
    // Both ways of closing are tried, because a pause runs its callback when the closing starts
    // and a question when it ends.
    for (bool firstIsQuestion : {false, true}) {
        SCOPED_TRACE(firstIsQuestion ? "after an answered question" : "after a pause");
        int kept = 0, answered = 0;
        bool restedWhenRun = false;
        // Counts its runs and notes whether everything was at rest at that moment: popup gone,
        // clips playing, screen back at its exact scale and rotation.
        auto keptCallback = [&] {
            ++kept;
            restedWhenRun = !pm().pause && !attached() && body->isPlaying() && screen->getScaleX() == 1 &&
                            screen->getRotation() == 0;
        };
        if (firstIsQuestion) pm().showQuestionPopUp(screen, "Buy it?", keptCallback);
        else pm().togglePause(screen, "pause", keptCallback);
        seconds(1.1);
        // An open popup is not replaced: the new question is dropped along with its callback.
        // `answered` would reach 2 at the end if that callback had been kept.
        pm().showQuestionPopUp(screen, "Over an open popup?", [&] { ++answered; });
        EXPECT_NE(text("popupQuestion"), "Over an open popup?") << "asked over an open popup";
        if (firstIsQuestion) tap("yes");
        else pm().togglePause(screen);
        // 0.3 seconds into the one-second fade, so the closing is certainly unfinished when the
        // next question comes.
        seconds(0.3);
        ASSERT_TRUE(pm().pause);

        // The pending closing is completed on the spot, including an answer still waiting, and
        // then the new question opens in the same call.
        pm().showQuestionPopUp(screen, "Next round?", [&] { ++answered; });
        EXPECT_EQ(kept, 1);
        // A pause's callback runs as its closing starts; an answer once it has ended.
        EXPECT_EQ(restedWhenRun, firstIsQuestion);
        EXPECT_TRUE(pm().pause);
        EXPECT_TRUE(attached());
        EXPECT_EQ(text("popupQuestion"), "Next round?");
        // The clips resumed by the finished closing are stopped again for the new question.
        EXPECT_FALSE(body->isPlaying());
        seconds(1.1);
        EXPECT_NEAR(pm().bottom()->getAlpha(), 1, 1e-9) << "the new question's dimming faded in";
        tap("yes");
        seconds(1.05);
        EXPECT_EQ(answered, 1);
        // The first callback must not run a second time when the second popup closes.
        EXPECT_EQ(kept, 1);
        EXPECT_FALSE(pm().pause);
        EXPECT_FALSE(attached());
        EXPECT_TRUE(body->isPlaying());
    }
}

TEST_F(PauseManagerTest, QuitFrameEndsTheApplicationOnlyOnYes) {
    pm().togglePause(screen, "quit", {});
    // This frame brings its own question text, taken from the English strings.
    EXPECT_EQ(text("popupQuestion"), "Exit to DOS?");
    // Tapped without waiting for the opening to end; the buttons answer at once.
    tap("no");
    seconds(1.1);
    EXPECT_FALSE(pm().pause);
    EXPECT_FALSE(eng::Device::quitRequested());
    pm().togglePause(screen, "quit", {});
    tap("yes");
    // Quitting does not wait for the fade: the request is there right after the tap.
    EXPECT_TRUE(eng::Device::quitRequested());
}

TEST_F(PauseManagerTest, SwitchesFlipTheirSettingsStoreThemAndShowThem) {
    // The announcer's lines need assets of their own names.
    testsupport::TempDir sounds("popups-sounds");
    ASSERT_FALSE(sounds.path().empty());
    auto& voice = game::Voice::getInstance();
    // The voice table maps a key to a sound name, and that name is the file's. These two are the
    // lines spoken when the commentary is switched off and on again.
    for (const char* key : {"noaction4", "noaction5"})
        writeSilentOgg(sounds.path() + "/" + voice.voices.at(key) + ".ogg");
    eng::Audio::setSoundFolder(sounds.path());
    auto& store = game::Tessal::getInstance();
    // False both for a setting never stored and for one stored as false, which is why existSO() is
    // asked separately below.
    auto stored = [&](const char* key) { return store.existSO(key) && eng::toBool(store.loadSO(key)); };

    game::SFX::muteSFX = true;  // shown as it stands when the frame opens
    pm().togglePause(screen, "pause", {});
    EXPECT_EQ(toggleFrame("toggleSFX"), 2);
    EXPECT_EQ(toggleFrame("toggleMusic"), 1);
    EXPECT_EQ(toggleFrame("vibration"), 1);

    tap("toggleSFX");
    // The tap flips the value in use and writes it to the store as well, so the two are checked
    // apart.
    EXPECT_FALSE(game::SFX::muteSFX);
    EXPECT_FALSE(stored("mute_sfx"));
    EXPECT_TRUE(store.existSO("mute_sfx"));
    EXPECT_EQ(toggleFrame("toggleSFX"), 1);

    tap("toggleMusic");
    EXPECT_TRUE(game::Music::muteMusic);
    EXPECT_TRUE(stored("mute_music"));
    EXPECT_EQ(toggleFrame("toggleMusic"), 2);

    tap("vibration");
    // This flag runs the other way from the mute flags: false is what shows frame 2.
    EXPECT_FALSE(game::Game::VIBRATION);
    EXPECT_EQ(toggleFrame("vibration"), 2);

    // Empties the record of sounds, so the single play found below comes from the voice switch.
    eng::Audio::takePlays();
    tap("toggleVoiceCommentaries");
    EXPECT_TRUE(game::Voice::muteVoices);
    EXPECT_TRUE(stored("mute_voices"));
    EXPECT_EQ(toggleFrame("toggleVoiceCommentaries"), 2);
    auto plays = eng::Audio::takePlays();
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].asset, voice.voices.at("noaction4"));  // the farewell, though muting

    pm().togglePause(screen);
    // The closing must end first; a toggle during the fade would close again instead of opening
    // the options.
    seconds(1.1);
    pm().togglePause(screen, "options", {});
    // The options frame names its vibration toggle differently but shows the same setting, still
    // off from the pause frame.
    EXPECT_EQ(toggleFrame("toggleVibration"), 2);
    EXPECT_EQ(toggleFrame("toggleVoiceCommentaries"), 2);
    tap("toggleVibration");
    EXPECT_TRUE(game::Game::VIBRATION);
    EXPECT_EQ(toggleFrame("toggleVibration"), 1);
    tap("toggleVoiceCommentaries");
    // Switching back on must clear the mute before the line is spoken, or the greeting could not
    // be told from a muted one.
    EXPECT_FALSE(game::Voice::muteVoices);
    EXPECT_FALSE(stored("mute_voices"));
    plays = eng::Audio::takePlays();
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].asset, voice.voices.at("noaction5"));  // he is back
}

TEST_F(PauseManagerTest, LanguageButtonCyclesAndRebuildsTheMenuUnderIt) {
    auto menu = std::make_shared<CountingMenu>();
    root->addChild(menu);
    // The popup is opened over the menu itself, since the paused screen is the one told to rebuild
    // its texts.
    pm().togglePause(menu, "options", {});
    EXPECT_EQ(text("language.label"), "EN");
    EXPECT_EQ(text("language.txt_SelectedLanguage"), "ENGLISH");
    EXPECT_EQ(text("popupTitle"), "OPTIONS");

    struct Step {
        const char* code;
        const char* name;
        const char* title;
    };
    int n = 0;
    // The button goes from EN to ES to PT and back to EN, so three taps cover the whole cycle.
    for (const Step& s : {Step{"ES", "ESPAÑOL", "OPCIONES"}, Step{"PT", "PORTUGUÊS", "OPÇÕES"},
                          Step{"EN", "ENGLISH", "OPTIONS"}}) {
        SCOPED_TRACE(s.code);
        tap("language");
        EXPECT_EQ(game::Game::LANGUAGE, s.code);
        // The choice is stored at the tap, not when the popup closes.
        EXPECT_EQ(eng::toText(game::Tessal::getInstance().loadSO("language")), s.code);
        EXPECT_EQ(text("language.label"), s.code);
        EXPECT_EQ(text("language.txt_SelectedLanguage"), s.name);
        EXPECT_EQ(text("popupTitle"), s.title);
        // One rebuild for each tap, none extra and none left until closing.
        EXPECT_EQ(menu->rebuilds, ++n);
    }
    tap("yes");
    seconds(1.1);
    // Changed without the button, so the title below shows that a popup picks up the current
    // language when it opens.
    game::StringManager::getInstance().changeLanguage("PT");
    pm().togglePause(screen, "pause", {});
    EXPECT_EQ(text("popupTitle"), "PAUSA");
    // An unknown code falls back to EN, and case does not matter: "es" leads to PT just as "ES"
    // does.
    EXPECT_EQ(PauseManager::nextLanguage("xx"), "EN");
    EXPECT_EQ(PauseManager::nextLanguage("es"), "PT");
}

TEST_F(PauseManagerTest, ReplacingTheScreenUnderAnOpenPopupReleasesThePause) {
    // Here root hangs on a real stage, so removing the screen also takes it off a stage, as a
    // change of screen would.
    auto stage = std::make_shared<eng::Stage>();
    stage->addChild(root);
    int resumed = 0;
    pm().togglePause(screen, "pause", [&] { ++resumed; });
    seconds(0.5);
    // Half a second in, the opening is still running. The removal alone must end the pause, with
    // no call to the popup and no fade to wait for.
    root->removeChild(screen.get());
    EXPECT_FALSE(pm().pause);
    EXPECT_FALSE(attached());
    EXPECT_EQ(pm().target(), nullptr);
    // The callback belonged to the removed screen, so it is dropped instead of run.
    EXPECT_EQ(resumed, 0);

    // The next screen pauses afresh.
    auto next = std::make_shared<eng::Container>();
    root->addChild(next);
    pm().togglePause(next, "pause", {});
    EXPECT_TRUE(pm().pause);
    // The new screen is the target, with nothing left of the old one.
    EXPECT_EQ(pm().target(), next);
    // root is a member and outlives this local stage, so it is detached before the stage goes
    // away.
    stage->removeChild(root.get());
}

}  // namespace
