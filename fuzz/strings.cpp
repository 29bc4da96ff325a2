// The string tables' XML.

#include "FuzzSupport.h"

#include "game/shell/StringManager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    game::StringManager::Entries entries;
    std::string error;
    // Only a silent refusal or a crash counts as a failure here; the parsed entries are not
    // examined.
    if (!game::StringManager::parseTable(fuzz::text(data, size), entries, error) && error.empty()) std::abort();
    return 0;
}
