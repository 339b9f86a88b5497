/*
 * Reads the allocator's counters, formats them and frees memory on request. Clean takes a
 * snapshot, unloads and trims, takes a second snapshot and logs the pair through
 * MemoryInfoFormatter. The low-memory signal leads to that same cleaning by way of OnLowMemory.
 */
#include "core/performance/Memory.h"

#include "platform/base/Application.h"
#include "platform/base/Log.h"
#include "platform/base/Service.h"
#include "platform/base/Time.h"
#include "platform/content/Assets.h"

#include <malloc.h>

// In mallinfo2, arena counts heap bytes obtained without mmap and hblkhd the bytes in mapped
// blocks, so the totals add hblkhd while the heap pair leaves it out. With an arena of 10 MiB, 6
// MiB of it in use, and 4 MiB mapped, allocated is 10 MiB and reserved 14 MiB.
MemoryProfiler MemoryProfiler::GetState() {
    const struct mallinfo2 info = mallinfo2();
    MemoryProfiler state;
    state.GetManagedHeapSizeLong = static_cast<int64_t>(info.arena);
    state.GetManagedUsedSizeLong = static_cast<int64_t>(info.uordblks);
    state.GetTempAllocatorSize = 0;
    state.GetTotalAllocatedMemoryLong = static_cast<int64_t>(info.uordblks + info.hblkhd);
    state.GetTotalReservedMemoryLong = static_cast<int64_t>(info.arena + info.hblkhd);
    state.GetTotalUnusedReservedMemoryLong = static_cast<int64_t>(info.fordblks);
    return state;
}

namespace MemoryInfoFormatter {

// Fractions are cut off: 1536 bytes print as "1KiB" and 1048575 as "1023KiB". A negative count
// falls into the byte branch.
std::string ToString(int64_t bytes) {
    const auto value = static_cast<float>(bytes);
    if (bytes > BytesInGigaByte - 1)
        return std::to_string(static_cast<int64_t>(value * BytesToGigaByte)) + "GiB";
    if (bytes > BytesInMegaByte - 1)
        return std::to_string(static_cast<int64_t>(value * BytesToMegaByte)) + "MiB";
    if (bytes < BytesInKiloByte)
        return std::to_string(bytes) + "B";
    return std::to_string(static_cast<int64_t>(value * BytesToKiloByte)) + "KiB";
}

std::string ToString(const MemoryProfiler& memoryTotalBefore, const MemoryProfiler& memoryTotalAfter) {
    // The pointer to member lets one lambda fetch the same counter from both snapshots, so a line
    // reads label, before, after.
    const auto line = [&](const char* label, int64_t MemoryProfiler::* counter) {
        return std::string(label) + ToString(memoryTotalBefore.*counter) + " " + ToString(memoryTotalAfter.*counter) +
               "\n";
    };
    return "MemoryInfo:\nGame Time: " + std::to_string(static_cast<int64_t>(Time::Real())) + "\n" +
           line("HeapSize: ", &MemoryProfiler::GetManagedHeapSizeLong) +
           line("HeapUsedSize: ", &MemoryProfiler::GetManagedUsedSizeLong) +
           line("TempAllocator: ", &MemoryProfiler::GetTempAllocatorSize) +
           line("TotalAllocated: ", &MemoryProfiler::GetTotalAllocatedMemoryLong) +
           line("TotalReserved: ", &MemoryProfiler::GetTotalReservedMemoryLong) +
           line("TotalUnusedReserved: ", &MemoryProfiler::GetTotalUnusedReservedMemoryLong);
}

} // namespace MemoryInfoFormatter

namespace MemoryCleaner {

MemoryCleanResult Clean() {
    MemoryCleanResult result;
    result.Before = MemoryProfiler::GetState();
    // Unloading comes before the trim so that malloc_trim can also return to the system what the
    // assets release.
    Service<Assets>().UnloadUnused();
    malloc_trim(0);
    result.After = MemoryProfiler::GetState();
    Log::Info(MemoryInfoFormatter::ToString(result.Before, result.After));
    return result;
}

} // namespace MemoryCleaner

namespace LowMemoryTrigger {

void LowMemoryTriggerInitialize() {
    Service<Application>().lowMemory.AddListener({Unowned, &OnLowMemory});
}

void OnLowMemory() {
    MemoryCleaner::Clean();
    Log::Warning("OnLowMemory\nMemoryCleanResult");
}

} // namespace LowMemoryTrigger
