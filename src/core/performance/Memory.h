#pragma once

#include <cstdint>
#include <string>

// The allocator's counters. The game has no collected heap: the heap here is the allocator's arena.
struct MemoryProfiler {
    static MemoryProfiler GetState();

    int64_t GetManagedHeapSizeLong = 0;
    int64_t GetManagedUsedSizeLong = 0;
    int64_t GetTempAllocatorSize = 0;
    int64_t GetTotalAllocatedMemoryLong = 0;
    int64_t GetTotalReservedMemoryLong = 0;
    int64_t GetTotalUnusedReservedMemoryLong = 0;
};

struct MemoryCleanResult {
    MemoryProfiler Before;
    MemoryProfiler After;
};

namespace MemoryInfoFormatter {

inline constexpr int64_t BytesInKiloByte = 1024;
inline constexpr int64_t BytesInMegaByte = 1048576;
inline constexpr int64_t BytesInGigaByte = 1073741824;
inline constexpr float BytesToKiloByte = 1.0f / 1024;
inline constexpr float BytesToMegaByte = 1.0f / 1048576;
inline constexpr float BytesToGigaByte = 1.0f / 1073741824;

// "1023B", "1KiB", "1MiB", "1GiB", in whole units.
std::string ToString(int64_t bytes);
// Each counter before and after, one line each.
std::string ToString(const MemoryProfiler& memoryTotalBefore, const MemoryProfiler& memoryTotalAfter);

} // namespace MemoryInfoFormatter

namespace MemoryCleaner {

// Gives back what the allocator and the asset cache can spare, and logs the counters before and after.
MemoryCleanResult Clean();

} // namespace MemoryCleaner

namespace LowMemoryTrigger {

// Cleans whenever the system reports low memory. Start-up calls it once.
void LowMemoryTriggerInitialize();
void OnLowMemory();

} // namespace LowMemoryTrigger
