#pragma once

#include <atomic>
#include <cstdint>
#include <string>

namespace server {

// What the service refused or dropped, for its log; counted from any thread.
struct Counters {
    std::atomic<std::uint64_t> oversize{0};     // messages over the size limit
    std::atomic<std::uint64_t> malformed{0};    // not a message of the wire format
    std::atomic<std::uint64_t> unknown{0};      // a type the room does not take
    std::atomic<std::uint64_t> invalid{0};      // a known type with bad values (a name, a character id)
    std::atomic<std::uint64_t> rateLimited{0};  // faster than the rate limit
    std::atomic<std::uint64_t> refused{0};      // joins refused (unknown room, not bound, full)
    std::atomic<std::uint64_t> timedOut{0};     // connections that never joined in time
    std::atomic<std::uint64_t> addressLimited{0};  // connections past the limit of one address
    std::atomic<std::uint64_t> slow{0};         // peers that did not read what they were sent in time

    std::string text() const {
        return "oversize " + std::to_string(oversize.load()) + ", malformed " + std::to_string(malformed.load()) + ", unknown " +
               std::to_string(unknown.load()) + ", invalid " + std::to_string(invalid.load()) + ", rate-limited " +
               std::to_string(rateLimited.load()) + ", refused " + std::to_string(refused.load()) + ", timed out " +
               std::to_string(timedOut.load()) + ", over the address limit " + std::to_string(addressLimited.load()) +
               ", too slow " + std::to_string(slow.load());
    }
};

}  // namespace server
