#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/ArtLibrary.h"

namespace testsupport {

// The shipped art folder, loaded once for a whole suite; `loaded` and `error` tell how
// the loading went.
class ShippedArtTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        auto& lib = eng::ArtLibrary::instance();
        lib.clear();
        std::string err;
        // Every symbol parsed now: a damaged one fails the suite here, by name.
        loaded = lib.loadFolder(std::string(WRENDLE_ASSETS) + "/art", err) && lib.check(err);
        error = err;
    }
    static void TearDownTestSuite() { eng::ArtLibrary::instance().clear(); }
    static inline bool loaded = false;
    static inline std::string error;
};

}  // namespace testsupport
