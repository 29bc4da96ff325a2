#pragma once

#include <cstdint>
#include <string>

namespace server {

// What the service refused or dropped, for its log.
struct Counters {
    std::uint64_t oversize = 0;     // messages over the size limit
    std::uint64_t malformed = 0;    // not a message of the wire format
    std::uint64_t unknown = 0;      // a type the room does not take
    std::uint64_t invalid = 0;      // a known type with bad values (a name, a character id)
    std::uint64_t rateLimited = 0;  // faster than the rate limit
    std::uint64_t refused = 0;      // joins refused (unknown room, not bound, full)
    std::uint64_t timedOut = 0;     // connections that never joined in time

    std::string text() const {
        return "oversize " + std::to_string(oversize) + ", malformed " + std::to_string(malformed) + ", unknown " +
               std::to_string(unknown) + ", invalid " + std::to_string(invalid) + ", rate-limited " +
               std::to_string(rateLimited) + ", refused " + std::to_string(refused) + ", timed out " +
               std::to_string(timedOut);
    }
};

}  // namespace server
