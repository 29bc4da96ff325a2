/*
 * Reads the current resident size from the proc file system and the peak from the kernel's
 * resource usage, both converted to bytes.
 */
#include "ProcessMemory.h"

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>

namespace eng {

std::size_t ProcessMemory::residentBytes() {
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return 0;
    unsigned long size = 0, resident = 0;
    // The first two fields are total and resident size in pages: 1000 resident pages of 4096 bytes
    // are 4,096,000 bytes.
    int n = std::fscanf(f, "%lu %lu", &size, &resident);
    std::fclose(f);
    long page = sysconf(_SC_PAGESIZE);
    if (n != 2 || page <= 0) return 0;
    return static_cast<std::size_t>(resident) * static_cast<std::size_t>(page);
}

std::size_t ProcessMemory::peakResidentBytes() {
    rusage use{};
    if (getrusage(RUSAGE_SELF, &use) != 0) return 0;
    return static_cast<std::size_t>(use.ru_maxrss) * 1024;  // kilobytes on Linux
}

}  // namespace eng
