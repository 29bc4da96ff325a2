#pragma once

#include <string>

#include "Events.h"

namespace eng {

// A games service: sign-in, achievements, leaderboards and their built-in views.
class GamesService {
public:
    enum class Outcome { SignedIn, SignInFailed, SignedOut };

    virtual ~GamesService() = default;
    virtual bool signedIn() const = 0;
    // Asks to sign in; the outcome arrives later, on the display thread, on `outcomes`.
    virtual void signIn() = 0;
    virtual void unlockAchievement(const std::string& id) = 0;
    virtual void submitScore(const std::string& board, long long score) = 0;
    virtual void showLeaderboard(const std::string& board) = 0;
    virtual void showAchievements() = 0;

    Signal<Outcome> outcomes;
};

}  // namespace eng
