#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ArtData.h"
#include "Container.h"

namespace eng {

class MovieClip;
using FrameScript = std::function<void(MovieClip&)>;

// An animated clip: a timeline of frames counted from 1, with labels, stops and
// frame scripts. Children are placed by the timeline's layers; code may add more
// on top of them.
class MovieClip : public Container {
public:
    // A clip built from art. `data` may be null for a one-frame clip made by code.
    explicit MovieClip(std::shared_ptr<const TimelineData> data = nullptr);

    void play() { playing_ = true; }
    void stop() { playing_ = false; }
    bool isPlaying() const { return playing_; }
    void gotoAndPlay(int frame);
    void gotoAndPlay(const std::string& label);
    void gotoAndStop(int frame);
    void gotoAndStop(const std::string& label);
    void nextFrame();
    void prevFrame();

    int currentFrame() const { return frame_; }
    int totalFrames() const;
    // The label of the latest labelled frame at or before the current one ("" if none).
    std::string currentLabel() const;
    // The label placed exactly on the current frame ("" if none).
    std::string currentFrameLabel() const;
    bool hasLabel(const std::string& label) const;
    int frameOfLabel(const std::string& label) const;
    const std::vector<std::pair<int, std::string>>& labels() const;

    // A script run each time the clip enters `frame`; replaces any earlier one there.
    void addFrameScript(int frame, FrameScript fn);
    // Scripts for every clip of an art class, added to each instance as it is built.
    static void addClassFrameScript(const std::string& artClass, int frame, FrameScript fn);
    static void clearClassFrameScripts();
    static void applyClassScripts(MovieClip& clip);

    void advanceTimeline() override;
    const char* typeName() const override { return "MovieClip"; }

    // Builds the display object of a placed symbol; set by the art library.
    using Factory = std::function<DisplayObjectPtr(const std::string& symbol)>;
    static void setFactory(Factory f);

    // Puts the timeline's children in place for the current frame (no scripts).
    void constructFrame();

private:
    void enterFrame(int frame, bool runScript);
    void runScript();

    std::shared_ptr<const TimelineData> data_;
    int frame_ = 1;
    bool playing_ = true;
    bool started_ = false;  // the current frame's script has run
    int scriptDepth_ = 0;
    std::map<int, FrameScript> scripts_;
    struct Placed {
        const KeyFrame* key = nullptr;
        DisplayObjectPtr obj;
    };
    std::vector<Placed> placed_;  // one per layer
};

using MovieClipPtr = std::shared_ptr<MovieClip>;

}  // namespace eng
