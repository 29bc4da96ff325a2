// The settings file a deployment hands the game, over the shipped defaults. What is
// accepted reads back as it was merged.

#include "FuzzSupport.h"

#include <nlohmann/json.hpp>

#include "engine/Settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string user = fuzz::scratch() + "/settings.json";
    fuzz::writeFile(user, fuzz::text(data, size));
    std::string error;
    if (eng::Settings::load(WRENDLE_SOURCE_DIR "/assets/settings.json", user, error)) {
        const nlohmann::json merged = eng::Settings::get();
        const std::string again = fuzz::scratch() + "/again.json";
        fuzz::writeFile(again, merged.dump());
        if (!eng::Settings::load(WRENDLE_SOURCE_DIR "/assets/settings.json", again, error) ||
            eng::Settings::get() != merged)
            std::abort();
    } else if (error.empty()) {
        std::abort();  // a refusal always says why
    }
    return 0;
}
