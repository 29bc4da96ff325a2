// A replay file as a friend may send it. A file that is read is written back and read
// again the same, with the same checksum.

#include "FuzzSupport.h"

#include "game/replays/ReplayFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string why;
    auto replay = game::ReplayFile::parse(fuzz::text(data, size), why);
    if (!replay) {
        if (why.empty()) std::abort();  // a refusal always says why
        return 0;
    }
    auto again = game::ReplayFile::parse(replay->toText(), why);
    if (!again || again->toText() != replay->toText() || again->checksum() != replay->checksum()) std::abort();
    return 0;
}
