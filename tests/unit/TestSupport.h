#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "engine/Clock.h"
#include "engine/DataFile.h"
#include "game/progress/RingManager.h"
#include "game/services/AdManager.h"
#include "game/services/Analytics.h"
#include "game/services/ServiceOverlay.h"
#include "game/services/Social.h"
#include "game/shell/StringManager.h"
#include "game/shell/Tessal.h"
#include "game/skins/SkinManager.h"

namespace testsupport {

// Writes a fixture file whole; false when it cannot.
inline bool writeFile(const std::string& path, const std::string& text) {
    std::string error;
    return eng::DataFile::replace(path, text, error);
}

// A folder of its own under the system temp folder, removed with its contents.
class TempDir {
public:
    explicit TempDir(const std::string& tag) { create(tag); }
    ~TempDir() {
        std::error_code ignored;  // nothing useful to do about a leftover folder here
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // Empty when the folder could not be made; the test is then not run.
    const std::string& path() const { return path_; }

private:
    // Fatal assertions need a void function; a failure in the fixture's
    // constructor keeps the test body from running.
    void create(const std::string& tag) {
        std::string tmpl = (std::filesystem::temp_directory_path() / ("wrendle-" + tag + "-XXXXXX")).string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr) << tmpl;
        path_ = tmpl;
    }

    std::string path_;
};

// The local store on a fresh folder, with every singleton that caches what it
// read from the store dropped before and after the test.
class FreshStore {
public:
    explicit FreshStore(const std::string& tag, bool named = true) : dir_(tag) {
        if (dir_.path().empty()) return;  // never open a store in the working folder
        game::Tessal::setDataDir(dir_.path());
        resetAll();
        if (named) game::Tessal::getInstance().setStoreName("wrendle");
    }
    ~FreshStore() { resetAll(); }
    FreshStore(const FreshStore&) = delete;
    FreshStore& operator=(const FreshStore&) = delete;

    const std::string& path() const { return dir_.path(); }

private:
    static void resetAll() {
        game::StringManager::resetForTests();
        game::SkinManager::resetForTests();
        game::RingManager::resetForTests();
        game::Tessal::resetForTests();
        game::ServiceOverlay::closeAllForTests();
        game::AdManager::resetForTests();
        game::Analytics::resetForTests();
        game::Social::resetForTests();
    }

    TempDir dir_;
};

// The frame-stepped clock from frame 0; real time again afterwards.
class VirtualClock {
public:
    VirtualClock() {
        eng::Clock::reset();
        eng::Clock::setVirtual(true);
    }
    ~VirtualClock() {
        eng::Clock::setVirtual(false);
        eng::Clock::reset();
    }
    VirtualClock(const VirtualClock&) = delete;
    VirtualClock& operator=(const VirtualClock&) = delete;
};

// Display frames of the virtual clock, each followed by an update of the given
// systems (eng::Timer, eng::Tween, ...), in that order.
template <class... Systems>
void runFrames(int n) {
    for (int i = 0; i < n; ++i) {
        eng::Clock::advanceFrame();
        (Systems::updateAll(), ...);
    }
}

}  // namespace testsupport
