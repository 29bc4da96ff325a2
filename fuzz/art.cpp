// The art library's JSON documents.

#include "FuzzSupport.h"

#include "engine/ArtLibrary.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    eng::ArtLibrary library;
    std::string error;
    if (!library.loadText(fuzz::text(data, size), "fuzz.json", error)) {
        if (error.empty()) std::abort();
        return 0;
    }
    // Loading only indexes the symbols: parse every one, as the art checks do.
    if (!library.check(error) && error.empty()) std::abort();
    return 0;
}
