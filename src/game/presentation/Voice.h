#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace game {

// The announcer: calls rounds and knock-outs, comments on hits, nags when nobody
// acts, and after enough nagging goes away for a while.
class Voice : public std::enable_shared_from_this<Voice> {
public:
    static bool muteVoices;
    static Voice& getInstance();

    void say(const std::string& key, bool important = false);
    void noAction();
    void randomGeneral();
    void resetCounters();
    static void setMute(bool mute);
    static void toggleMute() { setMute(!muteVoices); }
    // The options' announcer switch: he says goodbye when muted, hello when unmuted,
    // and the farewell is heard in full.
    void switchCommentaries();

    bool hablando = false;
    bool seFue = false;
    std::vector<std::string> opciones;
    // Clip key -> voice asset.
    std::map<std::string, std::string> voices;

    // A shuffle bag: every number below `size` once per cycle.
    struct Bag {
        int size = 0;
        std::vector<int> left;
    };
    std::map<std::string, Bag> bags;
    int getShuffle(const std::string& name);

    static void resetForTests();

private:
    // Only getInstance can name this, so only it builds the announcer.
    struct Made {
        explicit Made() = default;
    };

public:
    explicit Voice(Made);

private:
    void start(const std::string& key);
};

}  // namespace game
