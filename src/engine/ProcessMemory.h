#pragma once

#include <cstddef>

namespace eng {

// The memory of this process as the operating system counts it.
class ProcessMemory {
public:
    // Bytes resident in memory now; 0 where the system does not say.
    static std::size_t residentBytes();
    // The most bytes ever resident at once during this run; 0 where the system does not say.
    static std::size_t peakResidentBytes();
};

}  // namespace eng
