#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <utility>

namespace server {

// What the service refused or dropped, for its log; counted from any thread.
struct Counters {
    std::atomic<std::uint64_t> oversize{0};        // messages over the size limit
    std::atomic<std::uint64_t> malformed{0};       // not a message of the wire format
    std::atomic<std::uint64_t> unknown{0};         // a type the room does not take
    std::atomic<std::uint64_t> invalid{0};         // a known type with bad values (a name, a character id)
    std::atomic<std::uint64_t> rateLimited{0};     // faster than the rate limit
    std::atomic<std::uint64_t> refused{0};         // connections and joins refused (limits, unknown room, full)
    std::atomic<std::uint64_t> timedOut{0};        // connections that never joined in time
    std::atomic<std::uint64_t> addressLimited{0};  // connections past the limit of one address
    std::atomic<std::uint64_t> slow{0};            // peers that did not read what they were sent in time
    std::atomic<std::uint64_t> webRefused{0};      // HTTP requests for files answered with an error
    // Not a refusal: HTTP requests answered with a file (or "not modified").
    std::atomic<std::uint64_t> webServed{0};

    std::string text() const {
        const std::pair<const char*, const std::atomic<std::uint64_t>*> all[] = {
            {"oversize", &oversize},   {"malformed", &malformed}, {"unknown", &unknown},
            {"invalid", &invalid},     {"rate-limited", &rateLimited}, {"refused", &refused},
            {"timed out", &timedOut},  {"over the address limit", &addressLimited}, {"too slow", &slow},
            {"web refused", &webRefused},
        };
        std::string out;
        for (const auto& [name, count] : all)
            out += (out.empty() ? "" : ", ") + std::string(name) + " " + std::to_string(count->load());
        return out;
    }
};

}  // namespace server
