#pragma once

#include <cstddef>
#include <cstdio>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#define LUMIVEX_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LUMIVEX_ADDRESS_SANITIZER 1
#endif
#endif

#ifdef LUMIVEX_ADDRESS_SANITIZER
// From the sanitizer runtime; GCC ships no header that declares it.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace memory {

/// Bytes of this process resident in memory now, from /proc/self/statm; -1 where unknown.
inline long ResidentBytes() {
    long pages = -1;
    long resident = -1;
    if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = -1;
        std::fclose(statm);
    }
    return resident < 0 ? -1 : resident * sysconf(_SC_PAGESIZE);
}

/// Whether the address sanitizer holds on to freed memory, so that the resident size grows by
/// design and only its count of heap bytes in use tells whether the program keeps more.
constexpr bool SanitizerHoldsFreedMemory() {
#ifdef LUMIVEX_ADDRESS_SANITIZER
    return true;
#else
    return false;
#endif
}

/// Heap bytes in use now as the address sanitizer counts them; -1 in other builds.
inline long HeapBytesInUse() {
#ifdef LUMIVEX_ADDRESS_SANITIZER
    return static_cast<long>(__sanitizer_get_current_allocated_bytes());
#else
    return -1;
#endif
}

/// The figure that must stay flat: heap in use under the sanitizer, resident size otherwise.
inline long FootprintBytes() {
    return SanitizerHoldsFreedMemory() ? HeapBytesInUse() : ResidentBytes();
}

/// How the footprint is measured, for the log.
constexpr const char* FootprintName() {
    return SanitizerHoldsFreedMemory() ? "heap in use" : "resident";
}

} // namespace memory
