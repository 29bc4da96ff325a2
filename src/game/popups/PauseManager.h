#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Container.h"
#include "engine/Events.h"
#include "engine/MovieClip.h"
#include "engine/Shape.h"
#include "engine/TextField.h"
#include "engine/Tween.h"

namespace game {

// The one popup of the game: the pause menu of a match, the options panel, the quit
// question and any yes/no question. While it is open the screen under it is frozen,
// zoomed and tilted behind a dimming layer.
class PauseManager : public eng::Container {
public:
    static PauseManager& getInstance();

    // Opens the popup over `target` showing `frame` ("pause", "options", "quit"; empty
    // keeps the shown one) and keeps `callBack`; when a popup is open, closes it and
    // runs the kept callback at once.
    void togglePause(const eng::ContainerPtr& target, const std::string& frame = "",
                     std::function<void()> callBack = {});
    // Asks `question` over `target`; the answer's operation runs once the popup has
    // gone, one second after the tap. A popup still closing is closed at once first.
    void showQuestionPopUp(const eng::ContainerPtr& target, const std::string& question,
                           std::function<void()> callbackYes = {}, std::function<void()> callbackNo = {});

    // Stops every clip under the container, remembering the playing ones (face clips
    // excepted) so that playAll() can resume them.
    static void stopAll(const eng::ContainerPtr& container);
    static void playAll();
    // Empties the remembered list: a later playAll() resumes only what is stopped after.
    static void forgetStopped();

    // A popup is open or still fading out.
    bool pause = false;

    const eng::MovieClipPtr& top() const { return top_; }
    const std::shared_ptr<eng::Shape>& bottom() const { return bottom_; }
    const eng::ContainerPtr& target() const { return target_; }
    // How many clips stopAll() has remembered.
    static size_t stoppedCount();

    // The language after the current one in the table list, wrapping.
    static std::string nextLanguage(const std::string& current);

    // Drops the instance and the remembered clips (tests start from scratch).
    static void resetForTests();

    PauseManager();
    ~PauseManager() override;
    const char* typeName() const override { return "PauseManager"; }

private:
    void ensurePopup();
    void showFrame(const std::string& frame);
    void wireFrame(const std::string& frame);
    void connect(const std::string& part, std::function<void()> fn);
    void disconnectButtons();
    void open(const eng::ContainerPtr& target);
    void zoomTarget();
    void animateIn();
    void close(std::function<void()> afterFade);
    // Runs what waits for the end of the closing fade.
    void endClosing();
    // Puts everything where the closing fade would leave it, then ends the closing.
    void endClosingNow();
    void finishClose();
    void forget();
    void killTweens();

    void setToggle(const std::string& part, bool secondFrame);
    void refreshToggles();
    void onMusic();
    void onSFX();
    void onVoices();
    void onVibration(const std::string& part);
    void onLanguage();
    void refreshLanguage();
    eng::TextFieldPtr languageText(const std::string& name) const;

    eng::MovieClipPtr top_;
    std::shared_ptr<eng::Shape> bottom_;
    eng::ContainerPtr target_;
    std::function<void()> _callback, _callbackYes, _callbackNo;
    std::function<void()> afterFade_;  // set while closing
    std::string frame_;
    std::vector<eng::Subscription> buttons_;
    eng::Subscription targetRemoved_;
    std::vector<eng::TweenPtr> tweens_;
};

}  // namespace game
